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
       (6.0, {"event": "helper", "name": "HHunter", "op": "call"})] + \
      [(8.5 + 2.5 * i, {"event": "obstacle", "name": f"Block{4 + i}", "op": "passed", "gap": 1.0}) for i in range(9)] + \
      [(30.5, {"event": "finish"}),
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


def desc(**kw):
    """A level description as make_maps.describe gives it."""
    d = {"map": 3, "length": 1000, "intro": None, "role": "practice", "fail": [0, 30], "forgiving": False,
         "rows": [], "needs": [], "calls": []}
    d.update(kw)
    return d


def result(d, **runs):
    """A map's result from its description and the traces of its runs (key -> events); the runs a
    fleet makes and `runs` leaves out are a win (smart, doors, answers, human) or a loss (the rest)."""
    out = {}
    for key, mode, seed, extra in check.fleet_jobs(d, [1, 2, 3, 4]):
        events = runs.get(key, WIN if mode in ("smart", "human") else LOSE)
        out[key] = check.read_trace(trace(*events), mode, key, d["length"])
    r = check.MapResult(d["map"], d, out)
    check.verdict(r, 90)
    return r


def gate(t, app):
    return (t, {"event": "app", "name": app, "op": "added", "by": "gate"})


PAIR = {"z": 300, "doors": [{"path": "Gates0", "app": "BtJump", "trap": False},
                            {"path": "Gates0/GateR", "app": "BtSpeed", "trap": True}]}


class Verdict(unittest.TestCase):
    def test_the_games_rules(self):
        never_ends = [e for e in WIN if e[1].get("event") != "state"]
        straight_wins = WIN[-3:]
        high = [(3.0, {"event": "sample", "state": "Playing", "runner": [0, 25.0, 90]})] + WIN
        round_the_finish = [(3.0, {"event": "sample", "state": "Playing", "runner": [-4, 0, 1010]})] + LOSE
        cases = [
            ("won by the bot, lost by doing nothing", {}, 90, []),
            ("the bot loses", {"smart": LOSE}, 90, ["the bot did not win it (no finish)", "finish not reached within 90 s"]),
            ("the finish comes too late", {}, 20, ["finish not reached within 20 s"]),
            ("doing nothing wins", {"straight": straight_wins}, 90, ["doing nothing reaches the finish"]),
            ("a run that never ends", {"spam": never_ends}, 90, ["spam: the run did not end"]),
            ("a runner above the ceiling", {"spam": high}, 90, ["spam: the runner climbed to 25.0 m"]),
            ("past the finish uncounted", {"lane/0": round_the_finish}, 90,
             ["lane/0: past the finish line without it counting"]),
        ]
        for what, runs, limit, fails in cases:
            with self.subTest(what):
                d = desc()
                r = check.MapResult(3, d, {})
                for key, mode, seed, extra in check.fleet_jobs(d, [1]):
                    events = runs.get(key, WIN if mode in ("smart", "human") else LOSE)
                    r.runs[key] = check.read_trace(trace(*events), mode, key, d["length"])
                check.verdict(r, limit)
                self.assertEqual(r.fails, fails)

    def test_the_level_rules(self):
        trap_loses = [gate(10.0, "BtSpeed"), (12.0, {"event": "state", "state": "Lose"})]
        trap_loses_late = [gate(10.0, "BtSpeed"), (20.0, {"event": "state", "state": "Lose"})]
        trap_wins = [gate(10.0, "BtSpeed")] + WIN
        door_wins = [gate(10.0, "BtJump")] + WIN
        door_loses = [gate(10.0, "BtJump"), (30.0, {"event": "state", "state": "Lose"})]
        need = {"app": "BtFire", "zlo": 250, "zhi": 250}
        lost_at = lambda z: [(9.0, {"event": "sample", "state": "Playing", "runner": [0, 0, z]}),
                             (9.1, {"event": "state", "state": "Lose"})]
        pair = desc(rows=[PAIR])
        cases = [
            ("a trap that loses at once", pair, {"door/Gates0": door_wins, "door/Gates0/GateR": trap_loses}, []),
            ("a trap that wins", pair, {"door/Gates0": door_wins, "door/Gates0/GateR": trap_wins},
             ["door trap Gates0/GateR (BtSpeed) does not lose within 3 s"]),
            ("a trap that loses too late to tell", pair, {"door/Gates0": door_wins, "door/Gates0/GateR": trap_loses_late},
             ["door trap Gates0/GateR (BtSpeed) does not lose within 3 s"]),
            ("a door that loses", pair, {"door/Gates0": door_loses, "door/Gates0/GateR": trap_loses},
             ["door Gates0 (BtJump) loses 20 s after it"]),
            ("a door that cannot be taken", pair, {"door/Gates0": WIN[1:], "door/Gates0/GateR": trap_loses},
             ["door Gates0 (BtJump) could not be forced"]),
            ("a needed app", desc(needs=[need]), {"ban/BtFire": lost_at(248)}, []),
            ("an app not needed after all", desc(needs=[need]), {"ban/BtFire": WIN},
             ["needs BtFire (z 250): without it the bot wins"]),
            ("lost elsewhere", desc(needs=[need]), {"ban/BtFire": lost_at(600)},
             ["needs BtFire (z 250): without it the bot loses at z 600"]),
            ("spam wins", desc(), {"spam": WIN}, ["spamming the apps wins"]),
            ("a lane wins", desc(), {"lane/1.5": WIN}, ["holding a lane wins (x = 1.5)"]),
            ("too easy for its band", desc(fail=[10, 30]), {}, ["human fail rate 0% outside 10-30%"]),
            ("too hard for its band", desc(), {f"human/{s}": LOSE for s in (1, 2, 3)},
             ["human fail rate 75% outside 0-30%"]),
        ]
        for what, d, runs, breaks in cases:
            with self.subTest(what):
                r = result(d, **runs)
                self.assertEqual(r.fails, [])
                self.assertEqual(r.breaks, breaks)

    def test_stretches_without_a_decision(self):
        passed = lambda t: (t, {"event": "obstacle", "name": "Block", "op": "passed", "gap": 1.0})
        run = lambda *moments, finish=30.5: [passed(t) for t in moments] + \
            [(finish, {"event": "finish"}), (finish + 9, {"event": "score", "score": 10}),
             (finish + 9, {"event": "state", "state": "Win"})]
        every2 = [1.5 + 2 * i for i in range(15)]
        cases = [
            ("a decision every 2 s", run(*every2), []),
            ("a slow start", run(*[t for t in every2 if t > 4]), ["1 dead stretch (longest 5.0 s)"]),
            ("a lull mid-level", run(*[t for t in every2 if not 10 < t < 16]), ["1 dead stretch (longest 8.0 s)"]),
            ("empty road before the finish", run(*every2, finish=36), ["1 dead stretch (longest 6.5 s)"]),
        ]
        for what, smart, breaks in cases:
            with self.subTest(what):
                self.assertEqual(result(desc(), smart=smart).breaks, breaks)

    def test_the_bonus_run(self):
        def run(seconds, pickups):
            events = WIN[:-2] + [(30.5 + t, {"event": "battery", "op": "pickup", "left": 9.0}) for t in pickups]
            return events + [(30.5 + seconds, {"event": "score", "score": 57}),
                             (30.5 + seconds, {"event": "state", "state": "Win"})]
        cases = [
            ("short, nothing to steer for", run(11, []), "11.0/11.0", []),
            ("long, a battery every 1.2 s", run(20, [1.2 * i for i in range(1, 16)]), "20.0/2.0", []),
            ("long, and empty at its end", run(20, [1.2 * i for i in range(1, 8)]), "20.0/11.6",
             ["a bonus run of 20.0 s with 11.6 s without a battery"]),
        ]
        for what, smart, column, breaks in cases:
            with self.subTest(what):
                r = result(desc(), smart=smart)
                self.assertEqual(r.columns["bonus"], column)
                self.assertEqual(r.breaks, breaks)

    def test_a_call_that_matters(self):
        lost = [(4.5, {"event": "state", "state": "Lose"})]
        marked = desc(calls=["HRunner"], matters=["HRunner"])
        cases = [
            ("declined, the run is lost", marked, {"answer/decline": lost}, [], {"HRunner"}),
            ("let in, the thief loses it", desc(calls=["HThief"], matters=["HThief"]), {"answer/accept": lost}, [],
             {"HThief"}),
            ("marked, but the answer changes nothing", marked, {},
             ["the call of HRunner matters, but answered or declined the run ends the same"], set()),
            ("unmarked, and it matters all the same", desc(calls=["HHunter"]), {"answer/decline": lost}, [], {"HHunter"}),
        ]
        for what, d, runs, breaks, proven in cases:
            with self.subTest(what):
                r = result(d, **runs)
                self.assertEqual(r.breaks, breaks)
                self.assertEqual(r.proven, proven)

    def test_spam_may_win_a_forgiving_map(self):
        self.assertEqual(result(desc(forgiving=True), spam=WIN).breaks, [])

    def test_flags(self):
        never_tapped = [e for e in WIN if e[1].get("op") != "tapped"]
        r = result(desc(calls=["HHunter"]), smart=never_tapped)
        self.assertIn("never needed: BtJump", r.flags)
        self.assertIn("the call's answer changes nothing", r.flags)
        declined = [(4.5, {"event": "state", "state": "Lose"})]
        self.assertNotIn("the call's answer changes nothing",
                         result(desc(calls=["HHunter"]), **{"answer/decline": declined}).flags)

    def test_a_tight_tap_window(self):
        tight = [(2.5, {"event": "bot", "op": "tapWindow", "app": "BtJump", "window": 0.18}),
                 (3.5, {"event": "bot", "op": "tapWindow", "app": "BtJump", "window": 0.6})] + WIN
        self.assertIn("1 tap window under 0.3 s (least 0.18 s)", result(desc(), smart=tight).flags)
        self.assertFalse(any("tap window" in f for f in result(desc()).flags))

    def test_where_the_human_loses(self):
        def hit(t, name, z):
            return (t, {"event": "hit", "obstacle": name, "at": [0.5, 0.8, z]})
        sank = [(3.0, {"event": "sample", "state": "Playing", "runner": [0, -2, 412.0], "speed": 31.25}),
                (3.5, {"event": "state", "state": "Lose"})]
        # Only the first hit of the first run counts; a run lost with no hit is placed where it was last seen.
        r = result(desc(), **{"human/2": [hit(3.0, "Jump1", 178.2), hit(3.1, "Jump2", 180.0), *LOSE],
                              "human/4": sank})
        self.assertEqual(check.human_losses(r), [(2, 178.2, "Jump1"), (4, 412.0, "no hit")])
        self.assertEqual(check.human_loss_lines([r]), ["Map3 human 50%: seed 2 z 178 Jump1; seed 4 z 412 no hit"])
        self.assertEqual(check.human_loss_lines([result(desc())]), [])

    def test_first_meetings(self):
        levels = [desc(map=0, intro="BtJump", rows=[{"z": 40, "doors": [{"path": "Gate0", "app": "BtJump", "trap": False}]}]),
                  desc(map=1, intro="BtSpeed", rows=[PAIR], calls=["HRunner"]),
                  desc(map=2, rows=[PAIR]),
                  desc(map=3, intro="HHunter", calls=["HHunter"]),
                  desc(map=4, calls=["HPirate"]),
                  desc(map=5, intro="BtJump", rows=[PAIR])]
        self.assertEqual(check.first_meetings(levels),
                         {0: [], 1: ["new: BtSpeed, HRunner", "met first as a door: BtSpeed"], 2: [], 3: [],
                          4: ["no intro for its new HPirate"], 5: ["its intro BtJump is not new here"]})


class Catalogue(unittest.TestCase):
    def test_every_app_is_the_way_through_and_every_helper_matters_somewhere(self):
        decoy = {"z": 300, "doors": [{"path": "Gates0", "app": "BtJump", "trap": False},
                                     {"path": "Gates0/GateR", "app": "BtWhatsPhone", "trap": True}]}
        fire = desc(map=0, rows=[{"z": 40, "doors": [{"path": "Gate0", "app": "BtFire", "trap": False}]}],
                    needs=[{"app": "BtFire", "zlo": 250, "zhi": 250}], calls=["HHunter"])
        chat = desc(map=1, rows=[decoy])
        lost_at_250 = [(9.0, {"event": "sample", "state": "Playing", "runner": [0, 0, 250]}),
                       (9.1, {"event": "state", "state": "Lose"})]
        trap_loses = [gate(10.0, "BtWhatsPhone"), (12.0, {"event": "state", "state": "Lose"})]
        door_wins = [gate(10.0, "BtJump")] + WIN
        proven = [result(fire, **{"ban/BtFire": lost_at_250, "answer/decline": LOSE}),
                  result(chat, **{"door/Gates0": door_wins, "door/Gates0/GateR": trap_loses})]
        self.assertEqual(check.catalogue_rules([fire, chat], proven),
                         ["BtJump is never the way through (a needs stretch its ban proves)"])
        unproven = [result(fire), result(chat, **{"door/Gates0": door_wins})]
        self.assertEqual(check.catalogue_rules([fire, chat], unproven), [
            "BtFire is never the way through (a needs stretch its ban proves)",
            "BtJump is never the way through (a needs stretch its ban proves)",
            "BtWhatsPhone is never the way through (a needs stretch its ban proves, or a trap door that loses)",
            "HHunter never matters (no level whose call, answered or declined, ends otherwise)"])

    def test_every_obstacle_of_the_kit_stands_somewhere(self):
        levels = [desc(map=0, tally={"Block": 3, "Hammer": 1}), desc(map=1, tally={"Block": 2, "gate BtJump": 3})]
        self.assertEqual(check.catalogue_rules(levels, [], ["Block", "Hammer", "SpinBar"]),
                         ["the SpinBar stands on no level"])
        kit = check.obstacle_kinds(os.path.join(_here, "..", "..", "resources"))
        self.assertIn("Hammer", kit)
        self.assertNotIn("Fx", kit)

    def test_near_copies(self):
        lanes = {"Block": 12, "BlockWide": 6, "Wall": 6, "gate BtJump": 3, "gate BtSpeed": 3}
        reseeded = {"Block": 11, "BlockWide": 7, "Wall": 6, "gate BtJump": 3, "gate BtSpeed": 3}
        fire = {"Block": 4, "Wall": 6, "gate BtFire": 9, "needs BtFire": 9}
        self.assertAlmostEqual(check.similarity(lanes, lanes), 1.0)
        self.assertEqual(check.similarity(lanes, {"Hammer": 3}), 0.0)
        self.assertLess(check.similarity(lanes, fire), check.NEAR_COPY)
        levels = [desc(map=0, tally=lanes), desc(map=1, tally=fire), desc(map=2, tally=reseeded)]
        copies = check.near_copies(levels)
        self.assertEqual((copies[0], copies[1]), ([], []))
        self.assertEqual(len(copies[2]), 1)
        self.assertTrue(copies[2][0].startswith("a near copy of Map0 (similarity 0.9"), copies[2])


class Sessions(unittest.TestCase):
    def test_reached_and_retries(self):
        s = check.Session("smart", plays=[(0, "Win"), (1, "Lose"), (1, "Lose"), (1, "Lose"), (1, "Win"), (2, "Win"),
                                          (1, "Lose")])
        self.assertEqual(s.reached(3), 3)
        self.assertEqual(s.retries(3), {0: 0, 1: 3, 2: 0})
        bad, text = check.session_verdict(s, 3)
        self.assertEqual(bad, "smart retries Map1 more than 2 times")
        bad, _ = check.session_verdict(check.Session("smart", plays=[(0, "Win"), (1, "Lose")]), 3)
        self.assertEqual(bad, "smart stops at Map1")
        # The human may retry as often as it takes, but must get there.
        self.assertEqual(check.session_verdict(check.Session("human", plays=s.plays), 3, None)[0], "")
        self.assertEqual(check.session_verdict(check.Session("human", plays=[(0, "Win"), (1, "Lose")]), 3, None)[0],
                         "human stops at Map1")


class Maps(unittest.TestCase):
    def test_parse(self):
        self.assertEqual(check.parse_maps("", 3), [0, 1, 2])
        self.assertEqual(check.parse_maps("0,3-5,40", 30), [0, 3, 4, 5])


if __name__ == "__main__":
    unittest.main()
