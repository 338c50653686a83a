#!/usr/bin/env python3
"""The level checker's rules on small hand-written traces: what a run's trace says, and which maps
pass, fail or get flagged."""
import importlib.machinery
import importlib.util
import json
import os
import tempfile
import unittest

_here = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("check", os.path.join(_here, "check"))
_spec = importlib.util.spec_from_loader("check", _loader)
check = importlib.util.module_from_spec(_spec)
_loader.exec_module(check)


def trace(*events, forgiving=False):
    """A trace file of a run: the map, Home, Playing at 0.5 s, then `events` (time, dict)."""
    lines = [{"event": "start", "time": 0, "seed": 1},
             {"event": "map", "time": 0, "template": "Maps/Map3", "forgiving": forgiving, "catalogue": 12},
             {"event": "state", "time": 0, "state": "Home"},
             {"event": "state", "time": 0.5, "state": "Playing"}]
    lines += [dict(e, time=t) for t, e in events]
    f = tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False)
    f.write("\n".join(json.dumps(l) for l in lines) + "\n")
    f.close()
    return f.name


WIN = [(1.0, {"event": "app", "name": "BtJump", "op": "added", "by": "gate"}),
       (2.0, {"event": "app", "name": "BtJump", "op": "tapped", "by": "player"}),
       (2.1, {"event": "app", "name": "BtJump", "op": "tapped", "by": "player"}),
       (3.0, {"event": "obstacle", "name": "Block1", "op": "passed", "gap": 0.8}),
       (4.0, {"event": "obstacle", "name": "Wall2", "op": "passed", "gap": 0.3}),
       (5.0, {"event": "obstacle", "name": "Wall3", "op": "destroyed", "by": "BtFire"}),
       (6.0, {"event": "helper", "name": "HHunter", "op": "call"}),
       (30.5, {"event": "finish"}),
       (40.0, {"event": "score", "score": 57}),
       (40.0, {"event": "state", "state": "Win"})]
LOSE = [(4.0, {"event": "state", "state": "Lose"})]


class ReadTrace(unittest.TestCase):
    def test_a_won_run(self):
        r = check.read_trace(trace(*WIN), "smart")
        self.assertEqual((r.outcome, r.template, r.catalogue), ("Win", "Maps/Map3", 12))
        self.assertAlmostEqual(r.time_to_finish, 30.0)
        self.assertEqual(r.score, 57)
        self.assertEqual(r.taps, {"BtJump": 2})
        self.assertEqual((r.destroyed, r.helpers, r.closest), (1, {"HHunter"}, 0.3))

    def test_only_the_first_run_counts(self):
        later = [(50.0, {"event": "state", "state": "Playing"}),
                 (51.0, {"event": "app", "name": "BtJump", "op": "tapped", "by": "player"}),
                 (52.0, {"event": "state", "state": "Lose"})]
        r = check.read_trace(trace(*WIN, *later), "smart")
        self.assertEqual((r.outcome, r.taps), ("Win", {"BtJump": 2}))

    def test_a_line_cut_short_by_a_crash(self):
        path = trace(*LOSE)
        with open(path, "a") as f:
            f.write('{"event": "sta')
        self.assertEqual(check.read_trace(path, "straight").outcome, "Lose")

    def test_no_trace(self):
        self.assertTrue(check.read_trace("/nonexistent/trace.jsonl", "smart").error)


class Verdict(unittest.TestCase):
    def runs(self, smart=WIN, straight=LOSE, forgiving=False):
        return (check.read_trace(trace(*smart, forgiving=forgiving), "smart"),
                check.read_trace(trace(*straight, forgiving=forgiving), "straight"))

    def test_cases(self):
        never_tapped = [e for e in WIN if e[1].get("op") != "tapped"]
        straight_wins = WIN[-3:]
        cases = [
            ("won by the bot, lost by doing nothing", self.runs(), 90, False, []),
            ("the bot loses", self.runs(smart=LOSE), 90, True, []),
            ("the finish comes too late", self.runs(), 20, True, []),
            ("doing nothing wins", self.runs(straight=straight_wins), 90, True, []),
            ("doing nothing wins a forgiving map", self.runs(straight=straight_wins, forgiving=True), 90, False, []),
            ("an app handed out and never needed", self.runs(smart=never_tapped), 90, False,
             ["never needed: BtJump"]),
        ]
        for what, (smart, straight), limit, fails, flags in cases:
            with self.subTest(what):
                f, g = check.verdict(smart, straight, limit)
                self.assertEqual(bool(f), fails, f)
                self.assertEqual(g, flags)


class Maps(unittest.TestCase):
    def test_parse(self):
        self.assertEqual(check.parse_maps("", 3), [0, 1, 2])
        self.assertEqual(check.parse_maps("0,3-5,40", 30), [0, 3, 4, 5])


if __name__ == "__main__":
    unittest.main()
