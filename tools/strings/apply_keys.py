#!/usr/bin/env python3
"""Templates name their texts by string table key; this script keeps them so.

    tools/strings/apply_keys.py            # every Text still holding English gets its key
    tools/strings/apply_keys.py --check    # exit 1 when one would change (or has no key)
    tools/strings/apply_keys.py --record   # writes template_keys.txt from the keyed templates
    options: --resources DIR (another resources folder, its own Strings/en.txt)

template_keys.txt lists, per template and object path, the key of its Text and what the key
brings with it (the longest number a pattern shows, a best-fit range for the languages that run
long). A Text the list does not name takes the key whose English (resources/Strings/en.txt) is
its text, when exactly one key has it; any other English text is reported, to be added to the
tables. A template written by a tool (the maps) is left alone.
"""
import argparse
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "template_keys.txt")
SKIP = ("Maps/", "Data/")
EXTRAS = ("longestNumber", "resizeTextForBestFit", "resizeTextMinSize", "resizeTextMaxSize")


def english():
    table = {}
    with open(os.path.join(RESOURCES, "Strings", "en.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            key, text = (p.strip() for p in line.split("=", 1))
            table[key] = text.replace("\\n", "\n")
    return table


def templates():
    for folder, _, files in os.walk(RESOURCES):
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(folder, name), RESOURCES).replace(os.sep, "/")
            if name.endswith(".json") and not rel.startswith(SKIP):
                yield rel


def texts(node, path=""):
    """(object path, Text component) of a template tree, in file order."""
    here = (path + "/" if path else "") + node.get("name", "")
    for c in node.get("components", []):
        if c.get("type") == "Text":
            yield here, c
    for child in node.get("children", []):
        yield from texts(child, here)


def load(rel):
    with open(os.path.join(RESOURCES, rel), encoding="utf-8") as f:
        source = f.read()
    return json.loads(source), source


def record():
    lines = ["# template | object path | key | what the key brings (written by apply_keys.py --record)"]
    seen = set()
    for rel in templates():
        tree, _ = load(rel)
        for path, text in texts(tree):
            if "key" in text:
                extras = " ".join(f"{k}={json.dumps(text[k])}" for k in EXTRAS if k in text)
                lines.append(f"{rel} | {path} | {text['key']} | {extras}".rstrip(" |"))
                seen.add((rel, path))
    # Entries for texts this checkout does not hold (another branch's) are kept.
    if os.path.exists(LIST):
        with open(LIST, encoding="utf-8") as f:
            kept = [l.rstrip("\n") for l in f if not l.startswith("#") and l.strip()
                    and tuple(p.strip() for p in l.split(" | ")[:2]) not in seen]
        if kept:
            lines += ["# Texts other branches add, keyed here so that their templates take the right key"] + kept
    with open(LIST, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{LIST}: {sum(not l.startswith('#') for l in lines)} texts")


def read_list():
    listed = {}
    with open(LIST, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = [p.strip() for p in line.rstrip("\n").split(" | ")]
            extras = {}
            for item in (parts[3].split(" ") if len(parts) > 3 else []):
                k, v = item.split("=", 1)
                extras[k] = json.loads(v)
            listed[(parts[0], parts[1])] = (parts[2], extras)
    return listed


def keyed(text, key, extras, table):
    """The Text with its key and what the key brings; False when nothing changed."""
    before = dict(text)
    pattern = table.get(key, "")
    if key.endswith("*") or "{" in pattern:
        text.pop("longestText", None)  # the linter measures the key's texts instead
    text.pop("text", None)
    text["key"] = key
    if "longestNumber" in extras:
        text["longestNumber"] = extras["longestNumber"]
    if extras.get("resizeTextForBestFit") and not before.get("resizeTextForBestFit"):
        # Shrinks for the languages that run long, from the template's own size down.
        size = text.get("fontSize", extras.get("resizeTextMaxSize", 40))
        text["resizeTextForBestFit"] = True
        text["resizeTextMinSize"] = min(extras.get("resizeTextMinSize", size), size)
        text["resizeTextMaxSize"] = size
    return text != before


def apply(check):
    table = english()
    by_text = {}
    for key, text in table.items():
        by_text.setdefault(text, []).append(key)
    listed = read_list()
    changed, problems = [], []
    for rel in templates():
        tree, source = load(rel)
        touched = False
        for path, text in texts(tree):
            entry = listed.get((rel, path))
            if entry:
                touched |= keyed(text, entry[0], entry[1], table)
            elif "key" not in text and text.get("text", "").strip():
                shown = text["text"]
                keys = by_text.get(shown, [])
                if len(keys) == 1:
                    touched |= keyed(text, keys[0], {}, table)
                elif not any(ch.isalpha() for ch in shown):
                    continue  # digits and signs read the same in every language
                else:
                    why = "several keys have that English: " + ", ".join(keys) if keys else "no key has that English"
                    problems.append(f"{rel}: {path}: \"{shown}\": {why} (add it to resources/Strings and list it)")
        if touched:
            changed.append(rel)
            if not check:
                out = json.dumps(tree, indent=1, ensure_ascii=False) + ("\n" if source.endswith("\n") else "")
                with open(os.path.join(RESOURCES, rel), "w", encoding="utf-8") as f:
                    f.write(out)
    for rel in changed:
        print(("would key " if check else "keyed ") + rel)
    for p in problems:
        print(p)
    return 1 if problems or (check and changed) else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--resources", help="another resources folder (default: this checkout's)")
    args = parser.parse_args()
    if args.resources:
        global RESOURCES
        RESOURCES = os.path.abspath(args.resources)
    if args.record:
        record()
        return 0
    return apply(args.check)


if __name__ == "__main__":
    sys.exit(main())
