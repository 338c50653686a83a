#!/usr/bin/env python3
"""The session diff on a short bot session: the same session recorded twice matches, a trace from
another checkout (other folders in its log lines) matches, and a changed or missing line is found
and named. Usage: session_diff_test.py GAME RESOURCES"""
import contextlib
import importlib.machinery
import importlib.util
import io
import os
import sys
import tempfile
import unittest

_here = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("session_diff", os.path.join(_here, "session-diff"))
_spec = importlib.util.spec_from_loader("session_diff", _loader)
sd = importlib.util.module_from_spec(_spec)
_loader.exec_module(sd)

GAME, RESOURCES = sys.argv[1], sys.argv[2]
SECONDS = "40"  # past the first map's first taps and obstacles


def run(*args):
    out = io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
        code = sd.main(["--game", GAME, "--resources", RESOURCES, "--seconds", SECONDS, *args])
    return code, out.getvalue()


class SessionDiff(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="session-diff-test-")
        cls.recorded = os.path.join(cls.dir, "recorded.jsonl")
        code, out = run("--record", cls.recorded)
        assert code == 0, out
        with open(cls.recorded, encoding="utf-8") as f:
            cls.lines = f.read().splitlines()

    def write(self, name, lines):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def test_the_same_session_played_again_matches(self):
        code, out = run(self.recorded)
        self.assertEqual(code, 0, out)
        self.assertIn(f"traces match ({len(self.lines)} lines)", out)

    def test_the_folders_of_another_checkout_do_not_count(self):
        moved = [l.replace(os.path.dirname(os.path.abspath(RESOURCES)), "/elsewhere/checkout") for l in self.lines]
        self.assertTrue(any("/elsewhere/checkout" in l for l in moved), "no log line names a folder")
        code, out = run("--trace", self.recorded, self.write("moved.jsonl", moved))
        self.assertEqual(code, 0, out)

    def test_a_change_is_named_by_its_line(self):
        i = next(n for n, l in enumerate(self.lines) if '"event":"map"' in l)  # a line unlike its neighbours
        cases = {
            "a number": lambda ls: ls[:i] + [ls[i].replace('"frame":', '"frame":9')] + ls[i + 1:],
            "a line lost": lambda ls: ls[:i] + ls[i + 1:],
            "a line more": lambda ls: ls[:i] + ['{"event":"quit"}'] + ls[i:],
            "a cut trace": lambda ls: ls[:i],
        }
        for what, change in cases.items():
            with self.subTest(what):
                code, out = run("--trace", self.write("changed.jsonl", change(self.lines)), self.recorded)
                self.assertEqual(code, 1, out)
                self.assertIn(f"traces differ from line {i + 1} ", out)

    def test_a_game_that_cannot_run_is_an_error(self):
        with contextlib.redirect_stderr(io.StringIO()):
            self.assertEqual(sd.main(["--game", os.path.join(self.dir, "none"), self.recorded]), 2)


class Normalise(unittest.TestCase):
    def test_only_the_folders_of_log_lines(self):
        cases = [
            ('{"event":"log","text":"loaded from \'/w/a/build/release/generated/Sounds\'"}',
             '{"event":"log","text":"loaded from \'<generated>/Sounds\'"}'),
            ('{"event":"log","text":"no /home/x/resources/Maps/Map3.json"}',
             '{"event":"log","text":"no <resources>/Maps/Map3.json"}'),
            ('{"event":"log","text":"Maps/Map3 has no gate"}', '{"event":"log","text":"Maps/Map3 has no gate"}'),
            ('{"event":"map","template":"/w/resources/Maps/Map3"}', '{"event":"map","template":"/w/resources/Maps/Map3"}'),
        ]
        for line, want in cases:
            with self.subTest(line):
                self.assertEqual(sd.normalise(line), want)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
