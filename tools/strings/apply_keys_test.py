#!/usr/bin/env python3
"""The key writer: English texts take their keys by the list or by their English, with what the
key brings; an English text no single key has is reported; the shipped templates are all keyed."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

_here = os.path.dirname(os.path.abspath(__file__))
_script = os.path.join(_here, "apply_keys.py")


def run(resources, *args):
    return subprocess.run([sys.executable, _script, "--resources", resources, *args], capture_output=True, text=True)


class ApplyKeys(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.res = self.dir.name
        os.makedirs(os.path.join(self.res, "Strings"))
        os.makedirs(os.path.join(self.res, "UI"))
        with open(os.path.join(self.res, "Strings", "en.txt"), "w") as f:
            f.write("home.play = PLAY\nskins.back = Back\nphone.back = Back\nlevel.caption = Level {level}\n")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, children):
        tree = {"name": "Menu", "children": [{"name": n, "components": [dict({"type": "Text"}, **t)]} for n, t in children]}
        with open(os.path.join(self.res, "UI", "Panel.json"), "w") as f:
            json.dump(tree, f, indent=1)

    def read(self):
        with open(os.path.join(self.res, "UI", "Panel.json")) as f:
            return {c["name"]: c["components"][0] for c in json.load(f)["children"]}

    def test_a_text_takes_the_one_key_with_its_english_and_an_ambiguous_one_is_reported(self):
        self.write([("Play", {"text": "PLAY"}), ("Back", {"text": "Back"}), ("Count", {"text": "3"})])
        out = run(self.res)
        self.assertEqual(out.returncode, 1)
        self.assertIn('UI/Panel.json: Menu/Back: "Back": several keys have that English: skins.back, phone.back', out.stdout)
        texts = self.read()
        self.assertEqual(texts["Play"], {"type": "Text", "key": "home.play"})
        self.assertEqual(texts["Back"]["text"], "Back")
        self.assertEqual(texts["Count"], {"type": "Text", "text": "3"}, "digits read the same in every language")

    def test_check_says_what_would_change_and_changes_nothing(self):
        self.write([("Play", {"text": "PLAY"})])
        out = run(self.res, "--check")
        self.assertEqual(out.returncode, 1)
        self.assertIn("would key UI/Panel.json", out.stdout)
        self.assertEqual(self.read()["Play"]["text"], "PLAY")

    def test_the_shipped_templates_are_keyed(self):
        out = run(os.path.join(_here, "..", "..", "resources"), "--check")
        self.assertEqual(out.returncode, 0, out.stdout)


if __name__ == "__main__":
    unittest.main()
