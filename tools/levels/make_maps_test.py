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


class Words(unittest.TestCase):
    def test_a_trap_door_has_a_red_frame_and_the_others_keep_theirs(self):
        b = make_maps.build(level("""
 40 gate BtJump BtWhatsPhone:trap
 90 gate BtWhatsPhone:trap BtJump BtSpeed
140 gate BtWhatsPhone:trap
190 gate BtJump BtSpeed
"""))
        red = lambda g: sorted(k for k, v in g.get("overrides", {}).items()
                               if v["components"][0].get("material") == "Red")
        pair, triple, single, plain = b.sections["Gates"]
        self.assertEqual(red(pair), ["GateR/Beam", "GateR/PostL", "GateR/PostR"])
        self.assertEqual(red(triple), ["Left/Beam", "Left/PostL", "Left/PostR"])
        self.assertEqual(red(single), ["Beam", "PostL", "PostR"])
        self.assertEqual(red(plain), [])
        self.assertEqual([d["trap"] for r in b.rows for d in r["doors"]],
                         [False, True, True, False, False, True, False, False])

    def test_the_closing_door_and_the_bar(self):
        b = make_maps.build(level("""
100 doors needs=BtSpeed
200 doors 1.2
300 bar needs=BtShape
"""))
        kinds = [(o["template"], o["transform"]["p"][2], o.get("components")) for o in b.sections["Obstacles"]]
        self.assertEqual(kinds, [("Obstacles/ClosingDoor", 100, None),
                                 ("Obstacles/ClosingDoor", 200, [{"type": "ClosingDoor", "closeTime": 1.2}]),
                                 ("Obstacles/Bar", 300, None)])
        self.assertEqual([(n["app"], n["zlo"]) for n in b.needs], [("BtSpeed", 100), ("BtShape", 300)])
        with self.assertRaises(AssertionError):
            make_maps.build(level("100 doors 2.5"))  # the runner's pace would get there before they meet

    def test_a_call_marked_as_mattering(self):
        d = make_maps.describe(0, level("""
100 call HRunner matters
300 call HThief
"""))
        self.assertEqual((d["calls"], d["matters"]), (["HRunner", "HThief"], ["HRunner"]))
        with self.assertRaises(AssertionError):
            make_maps.build(level("100 call HRunner maters"))


if __name__ == "__main__":
    unittest.main()
