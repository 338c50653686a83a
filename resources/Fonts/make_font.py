#!/usr/bin/python3
"""Builds GameSans-Bold.ttf: a small subset of Noto Sans CJK SC Bold (SIL OFL 1.1) with TrueType
outlines, which stb_truetype rasterises reliably (the original's CFF outlines it reads poorly).

Run with Debian's python3 and fonttools (package `fonttools`):
    /usr/bin/python3 resources/Fonts/make_font.py
"""
import os
import subprocess
import sys
import tempfile

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
SOURCE_INDEX = 2  # Noto Sans CJK SC
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "GameSans-Bold.ttf")
FAMILY = "Game Sans"

STRINGS = os.path.join(os.path.dirname(HERE), "Strings")

# Latin (ASCII + Latin-1, and the Latin Extended-A of European names), Cyrillic, common punctuation
# and symbols (the no-break spaces that group thousands among them), CJK punctuation; every other
# character comes from the string tables, so each text the game shows has its glyphs.
UNICODES = ",".join([
    "U+0020-007E", "U+00A0-017F", "U+0400-045F",
    "U+2010-2027", "U+2030-203A", "U+2190-2193", "U+2212", "U+2605-2606", "U+2713", "U+221E",
    "U+3000-3011", "U+FF01", "U+FF08-FF09", "U+FF0C", "U+FF1A-FF1B", "U+FF1F",
])
# Language names the settings row shows, which live in the code rather than a table.
EXTRA_TEXT = "简体中文日本語한국어"


def table_text():
    """Every character of every string table (keys and comments included: a few glyphs more)."""
    chars = set(EXTRA_TEXT)
    for name in sorted(os.listdir(STRINGS)):
        if name.endswith(".txt"):
            with open(os.path.join(STRINGS, name), encoding="utf-8") as f:
                chars.update(f.read())
    return "".join(sorted(c for c in chars if ord(c) > 0x7E))


def subset(tmp):
    cmd = ["pyftsubset", SOURCE, f"--font-number={SOURCE_INDEX}", f"--unicodes={UNICODES}",
           f"--text={table_text()}", "--layout-features=kern,liga", "--no-hinting",
           "--name-IDs=0,13,14", "--notdef-outline", f"--output-file={tmp}"]
    subprocess.run(cmd, check=True)


def cff_to_glyf(font):
    """Replaces the CFF table by quadratic TrueType outlines (max error 1 unit of 1000)."""
    glyph_set = font.getGlyphSet()
    order = font.getGlyphOrder()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyf[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 1 if field == "maxZones" else 0)
    maxp.maxComponentDepth = 0
    font["head"].indexToLocFormat = 0
    font["head"].glyphDataFormat = 0
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    font["post"].formatType = 2.0
    font["post"].extraNames = []
    font["post"].mapping = {}
    font["post"].glyphOrder = order
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font):
    """A modified version carries its own name (the licence asks that of derivatives)."""
    name = font["name"]
    for rec in list(name.names):
        if rec.nameID in (1, 2, 3, 4, 6, 16, 17):
            name.removeNames(nameID=rec.nameID)
    for nid, text in ((1, FAMILY), (2, "Bold"), (3, FAMILY + " Bold"), (4, FAMILY + " Bold"),
                      (6, "GameSans-Bold")):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)
    name.setName("Subset of Noto Sans CJK SC Bold, outlines converted to TrueType. "
                 "Licensed under the SIL Open Font License, Version 1.1.", 10, 3, 1, 0x409)


def main():
    with tempfile.TemporaryDirectory() as d:
        tmp = os.path.join(d, "subset.otf")
        subset(tmp)
        font = TTFont(tmp, recalcTimestamp=False)
        cff_to_glyf(font)
        rename(font)
        # The same tables give the same bytes: the font changes only when its glyphs do.
        font["head"].modified = font["head"].created
        font.save(OUT)
    print(OUT, os.path.getsize(OUT), "bytes")


if __name__ == "__main__":
    sys.exit(main())
