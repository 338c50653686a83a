#!/usr/bin/env python3
# Writes resources/Maps/Map0..Map29 (run from the repository root: tools/levels/make_maps.py resources).
#
# Each level is a short description at the bottom of this file: its length, the chunks of its bonus
# track after the finish line, and a table of stretches, one a line: "<z> <stretch> <arguments>".
# z is the distance from the start (the runner covers about 31 units a second); the stretches are:
#   gate A [B [C]]          one gate (middle), a pair or a triple of gates handing out apps A, B, C
#   across A                the same app from three gates: whichever lane the runner takes
#   block X / wide X        a block (1.5 wide) or a wide block (3 wide) at lateral X
#   low                     a low wall across the whole road: jump it (or hop it with the wifi)
#   wall KIND X             one tall wall (Wall, WallSolid, WallBreakable) leaving a lane beside it
#   walls KIND NAME [hard]  two tall walls side by side closing the road (NAME L and NAME R)
#   blocks                  three blocks across, gaps too narrow to steer through
#   field ROWS STEP         ROWS block rows every STEP units: the crowd's stretch
#   sliders N STEP          N sliders every STEP units down the middle
#   movers KIND...          moving obstacles (SpinBar, Hammer, Slider) every 50 units
#   closed                  two rows of solid walls closing the road, a hidden side road (GPS) around them
#   lanes N STEP SEED KINDS [hard=K]  N random obstacles every STEP units, KINDS comma separated;
#                           from the K-th on every third one is hard
#   doors [SECONDS]         a frame across the road with a doorway whose leaves slide shut as the runner
#                           nears (from 55 units off, in SECONDS, 1.4 by default; at most 1.7, the
#                           normal pace's time to get there): only a burst of speed gets through
#   bar                     a bar across the whole road with room under it for a smaller phone only
#                           (shape or settings); too tall to hop, too deep to slip through at a burst
#   call HELPER [matters]   a band where HELPER (HRunner, HThief, HHunter, HPirate) phones in; `matters`:
#                           the run must end otherwise when the call is declined than when it is answered
#                           (the friends clear a row of walls some 180 units on, which no app of the
#                           level passes; the thief takes the newest app, which a stretch later needs)
#
# Marks for the level checker (tools/levels/check):
#   needs=APP               after a stretch: a player who may not tap APP must lose there (the map
#                           shows it too: a sign with APP's picture ahead, the picture on its walls)
#   APP:trap                a door of a gate: going through it loses the run within 3 s (its frame is red)
# and per level (the L(...) arguments): `intro`, the one new app or helper the level brings; `role`,
# one of teach, practice, combine, breather, boss; `fail`, the band (percent) of the human bot's
# fail rate the level asks for (by default the role's band); `forgiving`, a first tutorial that a
# player who does nothing, or only spams the apps or holds a lane, may win.
import json, random, sys

ROLES = ("teach", "practice", "combine", "breather", "boss")
# The human bot's fail rate (percent) each role asks for, unless a level says otherwise.
ROLE_FAIL = {"teach": (0, 10), "practice": (5, 30), "combine": (10, 30), "breather": (0, 10), "boss": (15, 40)}


def inst(template, p, name=None, comps=None, overrides=None):
    o = {"template": template, "transform": {"p": p}}
    if name: o["name"] = name
    if comps: o["components"] = comps
    if overrides: o["overrides"] = overrides
    return o


def app_ref(app):
    return {"type": "Gate", "app": f"res:Apps/{app}"}


def obstacle(kind, x, z, name, hard=False):
    o = inst(f"Obstacles/{kind}", [x, 0, z], name)
    if hard:
        o["components"] = [{"type": "WallBreakable" if kind == "WallBreakable" else "Obstacles", "difficulty": "Hard"}]
    return o


class Builder:
    """Turns a level's table of stretches into the map's sections."""

    def __init__(self):
        self.sections = {"Gates": [], "Obstacles": [], "SideRoads": [], "Calls": [], "Signs": []}
        self.count = {}
        self.rows = []    # the gates, a row at a time: {"z", "doors": [{"path", "app", "trap"}]}
        self.needs = []   # {"app", "zlo", "zhi"}: stretches a player must tap the app to pass
        self.calls = []   # the helpers who phone in, in order
        self.matters = [] # the helpers whose call must change how the run ends

    def name(self, base):
        k = self.count.get(base, 0)
        self.count[base] = k + 1
        return f"{base}{k}"

    def add(self, section, o):
        self.sections[section].append(o)

    def ob(self, kind, x, z, base=None, hard=False):
        self.add("Obstacles", obstacle(kind, x, z, self.name(base or kind), hard))

    # The stretches, one method each (named after the word in the table).
    def gate(self, z, *marked):
        apps = [a.split(":")[0] for a in marked]
        traps = [a.endswith(":trap") for a in marked]
        row = self.count.get("Gate" if len(apps) == 1 else "Gates", 0)
        base = f"Gate{row}" if len(apps) == 1 else f"Gates{row}"
        paths = [base, f"{base}/GateR"] if len(apps) == 2 else [base, f"{base}/GateM", f"{base}/GateR"]
        self.rows.append({"z": z, "doors": [{"path": p, "app": a, "trap": t} for p, a, t in zip(paths, apps, traps)]})
        if len(apps) == 1:
            self.add("Gates", inst("Course/Gate", [0, 0, z], self.name("Gate"), [app_ref(apps[0])],
                                   self.decoys([""], traps) or None))
        elif len(apps) == 2:
            self.add("Gates", inst("Course/GatePair", [0, 0, z], self.name("Gates"), [app_ref(apps[0])],
                                   {"GateR": {"components": [app_ref(apps[1])]}, **self.decoys(["Left/", "GateR/"], traps)}))
        else:
            self.add("Gates", inst("Course/GateTriple", [0, 0, z], self.name("Gates"), [app_ref(apps[0])],
                                   {"GateM": {"components": [app_ref(apps[1])]},
                                    "GateR": {"components": [app_ref(apps[2])]},
                                    **self.decoys(["Left/", "GateM/", "GateR/"], traps)}))

    # A trap door reads as one from afar: its frame is red, the colour of danger, where the others are
    # blue and mint.
    DECOY_PARTS = ("PostL", "PostR", "Beam")

    def decoys(self, frames, traps):
        red = {"components": [{"type": "MeshRenderer", "material": "Red"}]}
        return {frame + part: red for frame, trap in zip(frames, traps) if trap for part in self.DECOY_PARTS}

    def across(self, z, app):
        self.gate(z, app, app, app)

    def block(self, z, x):
        self.ob("Block", float(x), z)

    def wide(self, z, x):
        self.ob("BlockWide", float(x), z, "Wide")

    def low(self, z):
        self.ob("WallFull", 0, z, "Jump")

    def wall(self, z, kind, x):
        self.ob(kind, float(x), z)

    def walls(self, z, kind, name, hard=None):
        for side, x in (("L", -1.5), ("R", 1.5)):
            self.add("Obstacles", obstacle(kind, x, z, name + side, hard == "hard"))

    def blocks(self, z):
        base = self.name("Row")
        for i, x in enumerate((-2, 0, 2)):
            self.add("Obstacles", obstacle("Block", x, z, f"{base}_{i}"))

    def field(self, z, rows, step):
        for i in range(int(rows)):
            self.blocks(z + i * float(step))

    def sliders(self, z, n, step):
        for i in range(int(n)):
            self.ob("Slider", 0, z + i * float(step))

    def movers(self, z, *kinds):
        for i, kind in enumerate(kinds):
            self.ob(kind, 0, z + 50 * i, "Mover")

    def closed(self, z):
        # Solid walls leave no lane for 30 units; the side road rises beside them.
        self.add("SideRoads", inst("Course/SideRoad", [0, 0, z - 18], self.name("SideRoad")))
        self.walls(z, "WallSolid", self.name("Closed"))
        self.walls(z + 30, "WallSolid", self.name("Closed"))

    def doors(self, z, seconds=1.4):
        assert 0.5 <= float(seconds) <= 1.7, f"doors at {z}: {seconds} s is not in 0.5-1.7"
        self.ob("ClosingDoor", 0, z, "Doors")
        if float(seconds) != 1.4:
            self.sections["Obstacles"][-1]["components"] = [{"type": "ClosingDoor", "closeTime": float(seconds)}]

    def bar(self, z):
        self.ob("Bar", 0, z)

    def lanes(self, z, n, step, seed, kinds, hard=None):
        rnd = random.Random(int(seed))
        hard_from = int(hard.split("=")[1]) if hard else None
        lateral = {"Block": [-2, 0, 2], "BlockWide": [-1.5, 1.5], "Wall": [-1, 1], "WallSolid": [-1, 1],
                   "WallBreakable": [-1, 1], "Hammer": [0], "SpinBar": [0], "Slider": [0], "WallFull": [0]}
        for i in range(int(n)):
            kind = rnd.choice(kinds.split(","))
            self.ob(kind, rnd.choice(lateral[kind]), z + i * float(step), None,
                    hard_from is not None and i >= hard_from and i % 3 == 0)

    # A stretch that needs an app shows it: a sign with the app's picture over the road ahead, and
    # the picture on the face of each of its walls (they take the marks with them when they go).
    SIGN_AHEAD = 35           # units before the stretch's first obstacle: a second's run
    MARKED = {"Wall": 0.4, "WallSolid": 0.5}  # half the wall's thickness: its face towards the runner

    def need_signs(self, app, z, obstacles):
        picture = {"Picture/Icon": {"components": [{"type": "Image", "sprite": f"Sprites/Apps/{app}"}]}}
        self.add("Signs", inst("Course/NeedSign", [0, 0, z - self.SIGN_AHEAD], self.name("Need" + app[2:]), None, picture))
        for o in obstacles:
            kind = o["template"].split("/")[1]
            if kind in self.MARKED:
                o["children"] = [inst("Course/NeedMark", [0, 1.3, -self.MARKED[kind] - 0.07], "NeedMark", None, picture)]

    def call(self, z, helper, matters=None):
        assert matters in (None, "matters"), f"call {helper}: {matters!r} is not `matters`"
        self.calls.append(helper)
        if matters: self.matters.append(helper)
        self.add("Calls", inst("Course/CallMarker", [0, 0, z], self.name("Call" + helper[1:]),
                               [{"type": "CallMarker", "helper": f"res:Helpers/{helper}"}]))


def road(length):
    segs = []
    seg = 30
    for k in range((length + 20 + seg - 1) // seg):
        z = -20 + seg * k + seg / 2
        segs.append({"name": f"Road{k}", "layer": "Ground", "transform": {"p": [0, -0.5, z]},
                     "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [6, 1, seg], "material": "Road"},
                                    {"type": "BoxCollider", "size": [6, 1, seg]}]})
    edges = [{"name": f"Edge{s}", "transform": {"p": [x, 0.06, length / 2 - 10]},
              "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [0.25, 0.12, length + 20], "material": "RoadEdge"}]}
             for s, x in (("L", -3.05), ("R", 3.05))]
    stripes = [{"name": f"Stripe{i}", "transform": {"p": [0, 0.005, 20 + i * 12]},
                "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [0.18, 0.01, 4], "material": "RoadStripe"}]}
               for i in range(int((length - 40) / 12))]
    return segs + edges + stripes


def scenery(length, seed):
    rnd = random.Random(seed)
    isles = []
    for i in range(int(length / 45)):
        side = -1 if i % 2 == 0 else 1
        z = 30 + i * 45 + rnd.uniform(-8, 8)
        x = side * rnd.uniform(11, 20)
        r = rnd.uniform(2.5, 5)
        isles.append({"name": f"Isle{i}", "transform": {"p": [x, -0.6, z]}, "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "size": [r * 2, 1, r * 2], "material": "Sand"}], "children": [
            {"name": "Palm", "transform": {"p": [0, 1.4, 0]}, "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "size": [0.3, 2.8, 0.3], "material": "Trunk"}]},
            {"name": "Leaves", "transform": {"p": [0, 3.0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "Sphere", "size": [2.2, 1.0, 2.2], "material": "Leaves"}]}]})
    return isles


def water(length):
    # Volumes under and around the course and its bonus track, from the surface down.
    return [inst("Course/Water", [0, 0, -40 + 60 * k], f"Water{k}") for k in range(int((length + 900) / 60) + 1)]


def finish(length, chunks):
    # The bonus track behind the line is built from this map's own chunks.
    return inst("Course/FinishLine", [0, 0, length], "FinishLine",
                [{"type": "End", "chunkTemplates": [f"res:Course/Chunks/Chunk{c}" for c in chunks]}])


def parse(word):
    try:
        return float(word) if "." in word else int(word)
    except ValueError:
        return word


def build(level):
    """The level's table run through a Builder."""
    b = Builder()
    for line in level["table"].strip().splitlines():
        line = line.split("#")[0].split()
        if not line: continue
        needs = [w.split("=", 1)[1] for w in line[2:] if w.startswith("needs=")]
        z, what, args = float(line[0]), line[1], [parse(w) for w in line[2:] if not w.startswith("needs=")]
        first = len(b.sections["Obstacles"])
        getattr(b, what)(z, *args)
        added = [o["transform"]["p"][2] for o in b.sections["Obstacles"][first:]] or [z]
        for app in needs:
            b.needs.append({"app": app, "zlo": min(added), "zhi": max(added)})
            b.need_signs(app, min(added), b.sections["Obstacles"][first:])
    return b


def describe(n, level):
    """What the level checker reads of a level: its marks, its gates' doors, its needs and calls."""
    b = build(level)
    role = level.get("role", "practice")
    assert role in ROLES, f"Map{n}: role {role!r} is none of {ROLES}"
    return {"map": n, "length": level["length"], "intro": level.get("intro"), "role": role,
            "fail": list(level.get("fail") or ROLE_FAIL[role]), "forgiving": bool(level.get("forgiving")),
            "rows": b.rows, "needs": b.needs, "calls": b.calls, "matters": b.matters, "tally": tally(b)}


def tally(b):
    """What a level is made of, for telling near copies apart: its obstacles by kind, and the apps
    its gates hand out, the apps its stretches need and its callers (each of these counting as
    much as three obstacles)."""
    out = {}
    def count(key, k):
        out[key] = out.get(key, 0) + k
    for o in b.sections["Obstacles"]:
        count(o["template"].split("/")[1], 1)
    for row in b.rows:
        for door in row["doors"]:
            count("gate " + door["app"], 3)
    for need in b.needs:
        count("needs " + need["app"], 3)
    for helper in b.calls:
        count("call " + helper, 3)
    return out


def make_map(n, level):
    b = build(level)
    length = level["length"]
    comp = {"type": "Map", "ground": "@Ground", "obstaclesParent": "@Obstacles", "sideroadsParent": "@SideRoads"}
    # A forgiving map is a first tutorial that a player who does nothing may win (the level
    # checker then does not ask that it be lost by doing nothing).
    if level.get("forgiving"): comp["forgiving"] = True
    m = {"name": f"Map{n}",
         "components": [comp],
         "children": [
             {"name": "Ground", "children": road(length)},
             {"name": "Sea", "transform": {"p": [0, -0.35, length / 2 + 400]},
              "components": [{"type": "MeshRenderer", "mesh": "Plane", "size": [600, 1, length + 1600], "material": "Water"}]},
             {"name": "Scenery", "children": scenery(length, n)},
             {"name": "Waters", "children": water(length)},
             {"name": "Gates", "children": b.sections["Gates"]},
             {"name": "Obstacles", "children": b.sections["Obstacles"]},
             {"name": "SideRoads", "children": b.sections["SideRoads"]},
             {"name": "Slots", "children": [inst("Course/Slot", [0, 0, z], f"Slot{i}") for i, z in enumerate((65, length * 0.5 + 12))]},
             finish(length, level["chunks"])]}
    if b.sections["Calls"]: m["children"].append({"name": "Calls", "children": b.sections["Calls"]})
    if b.sections["Signs"]: m["children"].append({"name": "Signs", "children": b.sections["Signs"]})
    return m


def L(length, chunks, table, intro=None, role="practice", fail=None, forgiving=False):
    return {"length": length, "chunks": chunks, "table": table, "intro": intro, "role": role, "fail": fail,
            "forgiving": forgiving}


LEVELS = [
# Map0: the jump tutorial, forgiving: sidestep the blocks, jump the low walls (the finger shows on
# the app). Teach, a first-five level (at most 5 %).
L(960, "A", """
 40 gate BtJump
 90 block -2
130 block 2
175 wide -1.5
230 low needs=BtJump
280 block 0
335 wide 1.5
390 low
440 block -2
480 block 2
560 wide 1.5
620 low
680 block 0
740 wide -1.5
800 low
860 block 2
910 block -2
""", role="teach", intro="BtJump", fail=(0, 5), forgiving=True),
# Map1: the wifi waves hop the low walls, three hops to a tap. Teach, a first-five level (at most
# 5 %).
L(1040, "B", """
 60 wall Wall 1
100 across BtWifi
160 block 0
210 wide -1.5
275 low needs=BtWifi
330 block 2
380 wall Wall -1
440 lanes 6 40 47 Block,BlockWide,Wall
700 low
750 lanes 7 40 12 Block,BlockWide,Wall
""", role="teach", intro="BtWifi", fail=(0, 5)),
# Map2: the messaging app: a chat on the phone's screen, no help on the road (back closes it). The
# jump comes later, for the low walls. Teach, a first-five level (at most 5 %).
L(1000, "C", """
 40 across BtWhatsPhone
 90 lanes 6 40 12 Block,BlockWide,Wall
330 gate BtJump
380 low needs=BtJump
430 lanes 7 40 42 Block,BlockWide,Wall,WallFull
700 low
750 lanes 6 40 43 Block,BlockWide,Wall
""", role="teach", intro="BtWhatsPhone", fail=(0, 5)),
# Map3: the plane, first over low walls, where its flight has room to spare (over a row of tall
# walls its tap must land within 0.3 s; that comes on level 7). Teach, a first-five level (at most
# 5 %).
L(1080, "A", """
 40 block 0
 90 across BtPlane
150 low needs=BtPlane
205 wide -1.5
250 low
295 block 2
340 lanes 4 40 13 Block,BlockWide,Wall
520 low
565 wide 1.5
610 lanes 5 40 44 Block,BlockWide,Wall
820 low
865 block 2
910 lanes 3 40 45 Block,BlockWide,Wall,WallFull
1030 block -2
""", role="teach", intro="BtPlane", fail=(0, 5)),
# Map4: GPS raises a side road around a blocked stretch; past it the jump is handed out for a low
# wall. Teach, a first-five level (at most 5 %).
L(1160, "BC", """
 60 wide 1.5
100 across BtGPS
150 lanes 5 38 14 Block,BlockWide,Wall
360 closed needs=BtGPS
440 block 2
480 gate BtJump
530 low needs=BtJump
570 lanes 7 40 15 Block,BlockWide,Wall,WallFull
850 lanes 7 40 44 Block,BlockWide,Wall
""", role="teach", intro="BtGPS", fail=(0, 5)),
# Map5: the hunter calls; let in, he shoots the walls that close the road. Before the call the jump
# is practised harder: low walls with a wall or a block to steer round between them. Teach, medium
# (10-30 %).
L(1060, "A", """
 60 wall Wall -1
100 gate BtJump
150 wall Wall 1
200 low needs=BtJump
245 wall Wall -1
290 low
306 low
355 wide -1.5
400 low
440 block 2
480 call HHunter matters
560 block -2
600 block 2
620 walls Wall HuntRow
650 block 2
690 lanes 8 40 46 Block,BlockWide,Wall,WallFull
""", role="teach", intro="HHunter", fail=(10, 30)),
# Map6: the plane first, past the game's first wrong door (messaging cannot fly), then close low
# walls for the jump, a run with hammers, the plane over a second row, low walls again, and plane
# or jump at the end. Practice, hard (10-30 %).
L(1420, "B", """
 40 wide 1.5
100 gate BtWhatsPhone:trap BtPlane
160 walls Wall Row0 needs=BtPlane
200 block -2
250 across BtJump
315 low
360 block 2
405 low
450 wide -1.5
520 lanes 6 32 47 Block,BlockWide,Wall,Hammer
760 wide 1.5
810 low
855 block -2
900 low
945 block 2
1010 low
1055 block 2
1110 gate BtJump BtPlane
1150 lanes 8 32 48 Block,BlockWide,Wall,SpinBar
""", role="practice", fail=(10, 30)),
# Map7: landscape widens the road: past the rows of walls closing it, there is room beside them.
# Teach, the breather after level 7 (at most 10 %).
L(1200, "CA", """
 60 block 0
100 across BtLandscape
150 lanes 18 38 16 Block,BlockWide,Wall,Slider
830 walls Wall LandRow0 needs=BtLandscape
890 lanes 6 40 47 Block,BlockWide,Wall
1130 walls Wall LandRow1 needs=BtLandscape
""", role="teach", intro="BtLandscape", fail=(0, 10)),
# Map8: the fireball opens rows of walls; after its first rows the jump comes back, with low walls
# and a last row of walls between wide blocks. Teach, medium (10-30 %).
L(1060, "C", """
 60 wall Wall 1
140 block 0
180 lanes 3 36 31 Block,BlockWide
310 across BtFire
390 walls Wall FireRow0 needs=BtFire
460 walls Wall FireRow1 needs=BtFire
520 block -2
560 gate BtJump
610 low
655 wide 1.5
700 low
790 walls Wall FireRow2 needs=BtFire
820 wide -1.5
850 low
895 block 2
930 lanes 3 34 50 Block,BlockWide,Wall,WallFull
""", role="teach", fail=(10, 30), intro="BtFire"),
# Map9: the fireball first, two rows close together with blocks between, then low walls, then the
# widened road, where rows of walls leave room beside them, and denser lanes. Practice, hard
# (10-30 %).
L(1400, "AB", """
 50 block 0
 90 across BtFire
150 walls Wall Row0 needs=BtFire
215 walls Wall Row1
250 block 2
290 gate BtJump
330 low
375 wide -1.5
420 low
438 low
485 lanes 7 30 51 Block,BlockWide,Wall,WallFull
735 walls Wall Row2
780 wide 1.5
830 across BtLandscape
900 walls Wall LandRow0
950 lanes 5 34 52 Block,BlockWide,Wall,SpinBar
1130 lanes 7 30 53 Block,BlockWide,Wall,Hammer
""", role="practice", fail=(10, 30)),
# Map10: the thief calls: let in, he takes the fireball the row of walls ahead needs. Teach, the
# breather after level 10 (at most 10 %).
L(1100, "C", """
 60 wall Wall -1
100 gate BtJump
140 lanes 6 36 20 Block,BlockWide,Wall
380 across BtFire
410 call HThief matters
470 lanes 3 36 23 Block,BlockWide
600 walls Wall ThiefRow needs=BtFire
680 lanes 10 34 22 Block,BlockWide,Wall,WallFull,SpinBar
1040 block 2
""", role="teach", intro="HThief", fail=(0, 10)),
# Map11: the jump over a close pair of low walls first; then the shock opens rows of walls, and
# after its first rows low walls and rows of walls in turn, each a shock at its moment, with blocks
# between. Teach, medium (10-30 %).
L(1100, "B", """
 60 wide -1.5
100 across BtJump
165 low needs=BtJump
183 low
230 wall Wall 1
265 low
282 low
320 across BtElec
390 walls Wall ElecRow0 needs=BtElec
460 walls Wall ElecRow1 needs=BtElec
520 block 0
600 low
618 low
665 walls Wall ElecRow2 needs=BtElec
700 block -2
740 low
785 wide 1.5
830 walls Wall ElecRow3
870 lanes 5 36 55 Block,BlockWide,Wall,WallFull
""", role="teach", fail=(10, 30), intro="BtElec"),
# Map12: the wifi's three hops over three low walls in a row, fire or shock chosen on the run, a
# hammer, and a closed road for the GPS. Combine, hard (10-30 %).
L(1570, "CA", """
 50 block 0
 90 across BtWifi
150 low needs=BtWifi
172 low
194 low
245 wide -1.5
290 gate BtFire BtElec
350 walls Wall MixRow0
400 lanes 5 34 73 Block,BlockWide,Wall
560 block -2
590 walls Wall MixRow1
620 block 2
650 walls Wall MixRow2
700 lanes 6 28 74 Block,BlockWide,Wall,Hammer
870 across BtGPS
950 closed
1030 low
1048 low
1095 lanes 3 30 77 Block,BlockWide,Wall
1190 walls Wall MixRow3
1240 gate BtElec BtFire
1290 walls Wall MixRow4
1340 lanes 6 32 75 Block,BlockWide,Wall,SpinBar
""", role="combine", fail=(10, 30)),
# Map13: the star dash breaks through walls. Teach, the breather after level 13 (at most 10 %).
L(1060, "CA", """
 60 wall Wall 1
140 block 0
180 lanes 3 36 33 Block,BlockWide
310 across BtShootingStar
390 walls Wall StarRow0 needs=BtShootingStar
460 walls WallBreakable StarRow1 needs=BtShootingStar
530 lanes 6 40 59 Block,BlockWide,Wall
810 block 0
860 walls Wall StarRow2 needs=BtShootingStar
920 lanes 3 40 60 Block,BlockWide
""", role="teach", intro="BtShootingStar", fail=(0, 10)),
# Map14: the runner calls; let in, he runs ahead of the phone into the walls closing the road.
# Before the call, pairs and singles of low walls between blocks. Teach, medium (10-30 %).
L(1060, "B", """
 60 wide 1.5
100 gate BtJump
150 block -2
190 low
206 low
255 block 2
300 low
345 wide -1.5
390 low
435 lanes 2 34 63 Block,BlockWide,Wall
520 call HRunner matters
590 block 2
660 walls Wall RunRow
690 block -2
710 lanes 8 38 64 Block,BlockWide,Wall,WallFull
""", role="teach", intro="HRunner", fail=(10, 30)),
# Map15: low walls between blocks, then the star: its door or the wifi's, which is a trap before
# breaking walls; a dense run with a hammer, and the star again. Practice, hard (10-30 %).
L(1620, "AC", """
 60 wall Wall -1
100 gate BtJump
160 block 0
210 low
255 block 2
300 low
318 low
365 block -2
410 low
455 wide 1.5
500 gate BtShootingStar BtWifi:trap
560 walls WallBreakable Row0 needs=BtShootingStar
610 lanes 8 40 61 Block,BlockWide,Wall,WallFull
920 block 2
970 lanes 6 36 63 Block,BlockWide,Wall,Hammer
1180 across BtShootingStar
1260 walls WallBreakable Row1
1320 lanes 8 32 65 Block,BlockWide,Wall,SpinBar
""", role="practice", fail=(10, 30)),
# Map16: the snap ghosts through solid walls. Teach, the breather after level 16 (at most 10 %).
L(1060, "BC", """
 60 wide -1.5
140 wall Wall -1
180 lanes 3 36 66 Block,BlockWide
310 across BtSnap
390 walls WallSolid SnapRow0 needs=BtSnap
480 walls WallSolid SnapRow1 needs=BtSnap
540 block 0
600 lanes 7 40 67 Block,BlockWide,Wall
880 walls WallSolid SnapRow2 needs=BtSnap
940 lanes 3 40 68 Block,BlockWide
""", role="teach", intro="BtSnap", fail=(0, 10)),
# Map17: the photo stuns what swings and slides: three sliders close together pass only stunned.
# The jump is needed before it, and after its first use the jump, a hammer and sliders in turn.
# Teach, medium (10-30 %).
L(1100, "A", """
 60 block 0
100 across BtJump
140 block 2
180 low needs=BtJump
225 wide -1.5
260 lanes 2 36 68 Block,BlockWide,Wall
340 across BtPhoto
400 block 2
470 sliders 3 12 needs=BtPhoto
560 block 2
610 low
626 low
680 movers Hammer Slider
780 lanes 3 36 69 Block,BlockWide,Wall
900 sliders 2 14
970 low
1015 lanes 2 36 70 Block,BlockWide
""", role="teach", intro="BtPhoto", fail=(10, 30)),
# Map18: a boss: the plane over two rows of walls first, close low walls for the jump, the photo for
# hammers and a spinning bar, then plane or ghost, with little room between. Boss (15-40 %).
L(1440, "ABC", """
 50 wall Wall 1
 90 across BtPlane
150 walls Wall PlaneRow0 needs=BtPlane
200 wide -1.5
245 walls Wall PlaneRow1 needs=BtPlane
290 wide 1.5
330 gate BtJump
380 low
396 low
440 block 0
480 low
540 block -2
580 across BtPhoto
640 movers Hammer SpinBar Hammer
800 lanes 3 28 79 Block,BlockWide,Wall,Slider
905 block -2
950 block 2
1000 gate BtPlane BtSnap
1060 walls WallSolid Row1
1110 lanes 10 28 80 Block,BlockWide,Wall,WallFull,Hammer
""", role="boss", fail=(15, 40)),
# Map19: time slows what swings and spins: three sliders close together pass only slowed. Teach,
# the breather after the boss of level 19 (at most 10 %).
L(1120, "CB", """
 60 wall Wall 1
100 gate BtJump
140 wall Wall 1
180 lanes 4 40 70 Block,BlockWide,Wall
340 across BtTime
400 block -2
470 sliders 3 12 needs=BtTime
560 movers SpinBar
620 lanes 4 40 71 Block,BlockWide,Wall
780 across BtTime
860 movers SpinBar Hammer
980 lanes 3 40 72 Block,BlockWide
""", role="teach", intro="BtTime", fail=(0, 10)),
# Map20: the rainbow leap over walls. Before it the jump over low walls with blocks between; after
# its first leaps, denser lanes. Teach, medium (10-30 %).
L(1140, "AB", """
 60 wide 1.5
100 across BtJump
160 low needs=BtJump
205 block -2
250 low
264 low
315 wide 1.5
360 low
405 lanes 1 30 61 Block,BlockWide,Wall
440 across BtMusic
480 block 2
520 walls Wall MusicRow0 needs=BtMusic
600 block 2
670 block -2
730 walls WallBreakable MusicRow1 needs=BtMusic
820 lanes 5 40 62 Block,BlockWide,Wall,WallFull
1040 walls Wall MusicRow2 needs=BtMusic
""", role="teach", intro="BtMusic", fail=(10, 30)),
# Map21: time first for three sliders, low walls, the leap past a messaging trap,
# stun or slow for swinging and spinning bars, then ghost or leap. Combine, hard (10-30 %).
L(1680, "CA", """
 50 block 0
 90 across BtTime
150 sliders 3 12
235 wide 1.5
280 wide -1.5
320 gate BtJump
370 low needs=BtJump
388 low
435 block 2
470 gate BtWhatsPhone:trap BtMusic
530 walls Wall Row0 needs=BtMusic
580 lanes 6 32 81 Block,BlockWide,Wall
780 gate BtTime BtPhoto
840 movers SpinBar Hammer
940 block 0
1000 lanes 5 32 82 Block,BlockWide,Wall
1160 gate BtSnap BtMusic
1220 walls WallSolid Row1
1250 sliders 2 14
1340 block 2
1400 lanes 7 36 83 Block,BlockWide,Wall,Slider
""", role="combine", fail=(10, 30)),
# Map22: the crowd clears a dense field of blocks (no jump on the phone: the field cannot be hopped).
# Teach, the breather after level 22 (at most 10 %).
L(1100, "B", """
 60 wide -1.5
140 wall Wall -1
180 lanes 3 40 34 Block,BlockWide
320 across BtDiscord
400 field 6 60 needs=BtDiscord
760 lanes 8 40 35 Block,BlockWide,Wall
""", role="teach", intro="BtDiscord", fail=(0, 10)),
# Map23: the pirate calls; let in, his cannons open the walls closing the road. Before the call,
# low walls for the jump, a spinning bar and a hammer. Teach, medium (10-30 %).
L(1100, "BC", """
 60 block 0
100 gate BtJump
160 low
178 low
225 wide -1.5
270 movers SpinBar Hammer
400 low
445 lanes 2 34 76 Block,BlockWide,Wall,Slider
520 call HPirate matters
660 walls Wall PirateRow
680 block 2
720 lanes 9 38 97 Block,BlockWide,Wall,Slider
""", role="teach", intro="HPirate", fail=(10, 30)),
# Map24: speed: a door slides shut ahead of the runner; only a burst of speed gets through. Before
# it, low walls between wide blocks; after its first door, a burst and a jump one after the other.
# Teach, hard (10-30 %).
L(1140, "CB", """
 60 wall Wall 1
100 gate BtJump
140 block 0
190 low needs=BtJump
204 low
255 wide 1.5
300 low
345 wide -1.5
380 across BtSpeed
470 block -2
470 block 2
530 doors 1.6 needs=BtSpeed
640 lanes 3 36 84 Block,BlockWide,Wall
760 block -2
760 block 2
820 doors 1.6 needs=BtSpeed
870 low needs=BtJump
920 block -2
920 block 2
980 doors 1.6
1080 lanes 2 30 86 Block,BlockWide,Wall
""", role="teach", intro="BtSpeed", fail=(10, 30)),
# Map25: the president. Every door of the gate calls him, and two tall walls close the whole road:
# the nuke on the nearest of them clears both. Teach, the breather after level 25 (at most 10 %).
L(1160, "AB", """
 60 wide 1.5
100 gate BtJump
140 wall Wall 1
180 lanes 7 38 20 Block,BlockWide,Wall,WallFull
470 across BtCallPresident
520 block -2
580 walls Wall NukeRow needs=BtCallPresident
640 lanes 12 38 85 Block,BlockWide,Wall,WallFull
1110 block 2
""", role="teach", intro="BtCallPresident", fail=(0, 10)),
# Map26: the crowd first, through a field of blocks past a messaging trap, then low walls between
# wide blocks, and the fireball or the shock, chosen on the run, for solid walls and rows of walls.
# Combine, medium (10-30 %).
L(1560, "ABC", """
 50 wall Wall 1
 90 block -2
150 gate BtDiscord BtWhatsPhone:trap
210 field 4 50 needs=BtDiscord
420 block 0
465 wide -1.5
510 low
555 wide 1.5
600 low
618 low
665 lanes 3 30 87 Block,BlockWide,Wall,WallFull
760 gate BtFire BtElec
820 walls WallSolid Row1
870 block 0
920 wide 1.5
960 lanes 8 24 88 Block,BlockWide,Wall,Slider
1160 gate BtElec BtFire
1220 walls Wall Row2
1270 lanes 10 24 89 Block,BlockWide,Wall,SpinBar
""", role="combine", fail=(10, 30)),
# Map27: shape: a bar across the road leaves room under it for a smaller phone only. The shape is
# drawn at random, so even a perfect player loses some runs here (about one in five). Before it low
# walls for the jump; its second bar is followed by a low wall: shrink, then jump. Teach, hard
# (10-30 %).
L(1160, "BA", """
 60 wide -1.5
100 gate BtJump
140 wall Wall -1
190 low needs=BtJump
235 wide 1.5
280 low
296 low
345 lanes 1 40 90 Block,BlockWide,Wall
400 across BtShape
480 block -2
560 bar needs=BtShape
640 lanes 5 36 191 Block,BlockWide,Wall,Slider
820 block 0
900 bar needs=BtShape
950 low needs=BtJump
995 lanes 4 36 92 Block,BlockWide,Wall,WallFull
""", role="teach", intro="BtShape", fail=(10, 30)),
# Map28: settings: the phone made smaller on its settings screen goes under the bars. Teach, the
# breather before the finale (at most 10 %).
L(1140, "CAB", """
 60 block 0
100 gate BtJump
140 block 0
180 lanes 4 40 93 Block,BlockWide,Wall
340 across BtSettings
410 block 2
500 bar needs=BtSettings
560 lanes 5 36 194 Block,BlockWide,Wall,SpinBar
760 movers SpinBar Slider
880 bar needs=BtSettings
960 lanes 4 36 95 Block,BlockWide,Wall,WallFull
""", role="teach", intro="BtSettings", fail=(0, 10)),
# Map29: the finale: a burst through a closing door first, low walls, a burst then a jump, the side
# road then a door, the president past a messaging trap for a row of walls, swinging hammers, and
# the ghost through solid walls. Boss (15-40 %).
L(2140, "ABC", """
 50 block 0
 90 across BtSpeed
130 wide 1.5
190 block -2
190 block 2
250 doors 1.6 needs=BtSpeed
350 wide 1.5
395 block -2
440 across BtJump
505 low needs=BtJump
550 block 2
595 low
645 wide -1.5
700 block -2
700 block 2
760 doors 1.6 needs=BtSpeed
810 low needs=BtJump
855 wide 1.5
900 across BtGPS
975 block -2
1050 closed needs=BtGPS
1160 block -2
1160 block 2
1220 doors 1.6
1320 lanes 2 34 96 Block,BlockWide,Wall
1400 low
1445 block 0
1490 gate BtWhatsPhone:trap BtCallPresident
1550 walls Wall NukeRow needs=BtCallPresident
1600 movers Hammer SpinBar Hammer
1730 wide 1.5
1770 across BtSnap
1830 walls WallSolid FinalRow0
1880 lanes 4 34 98 Block,BlockWide,Wall
2020 lanes 3 36 100 Block,BlockWide,Wall,SpinBar
""", role="boss", fail=(15, 40)),
]


if __name__ == "__main__":
    root = sys.argv[1]
    for n, level in enumerate(LEVELS):
        json.dump(make_map(n, level), open(f"{root}/Maps/Map{n}.json", "w"), indent=1)
    print("wrote", len(LEVELS))
