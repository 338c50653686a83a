#!/usr/bin/env python3
"""The map writer's signs: every stretch that needs an app shows that app ahead of it and on its walls."""
import importlib.util
import os
import unittest

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_maps", os.path.join(_here, "make_maps.py"))
make_maps = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(make_maps)
_resources = os.path.join(_here, "..", "..", "resources")


def picture(o):
    return o["overrides"]["Picture/Icon"]["components"][0]["sprite"]


def level(table):
    return make_maps.L(400, "A", table)


class NeedSigns(unittest.TestCase):
    def test_each_stretch_that_needs_an_app_has_its_sign_ahead_and_its_picture_on_its_walls(self):
        b = make_maps.build(level("""
 40 gate BtElec
100 walls Wall ElecRow0 needs=BtElec
200 closed needs=BtGPS
300 walls WallBreakable MusicRow needs=BtMusic
"""))
        signs = [(s["transform"]["p"][2], picture(s)) for s in b.sections["Signs"]]
        self.assertEqual(signs, [(100 - b.SIGN_AHEAD, "Sprites/Apps/BtElec"),
                                 (200 - b.SIGN_AHEAD, "Sprites/Apps/BtGPS"),
                                 (300 - b.SIGN_AHEAD, "Sprites/Apps/BtMusic")])
        marks = {o["name"]: [picture(c) for c in o.get("children", [])] for o in b.sections["Obstacles"]}
        self.assertEqual(marks["ElecRow0L"], ["Sprites/Apps/BtElec"])
        self.assertEqual(marks["ElecRow0R"], ["Sprites/Apps/BtElec"])
        self.assertEqual(marks["Closed0L"], ["Sprites/Apps/BtGPS"])
        # A breaking wall's pieces are its children: it carries no mark.
        self.assertEqual(marks["MusicRowL"], [])

    def test_a_stretch_without_needs_has_no_sign_and_no_marks(self):
        b = make_maps.build(level("""
100 walls Wall Row0
150 lanes 3 30 7 Block,Wall
"""))
        self.assertEqual(b.sections["Signs"], [])
        self.assertTrue(all("children" not in o for o in b.sections["Obstacles"]))
        self.assertNotIn("Signs", [c["name"] for c in make_maps.make_map(0, level("100 walls Wall Row0"))["children"]])

    def test_every_needed_app_of_the_game_has_its_picture(self):
        for n, lv in enumerate(make_maps.LEVELS):
            for s in make_maps.build(lv).sections["Signs"]:
                path = os.path.join(_resources, picture(s) + ".png")
                self.assertTrue(os.path.exists(path), f"Map{n}: {path}")


if __name__ == "__main__":
    unittest.main()
