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
# fail rate the level asks for (by default the role's band).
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


def L(length, chunks, table, intro=None, role="practice", fail=None):
    return {"length": length, "chunks": chunks, "table": table, "intro": intro, "role": role, "fail": fail}


LEVELS = [
# Map0: the jump tutorial. Sidestep the blocks, jump the low walls (the finger shows on the app).
L(960, "A", """
 40 gate BtJump
 90 block -2
130 block 2
175 wide -1.5
230 low
280 block 0
330 wide 1.5
390 low
440 block -2
480 block 2
560 wide 1.5
620 low
680 block 0
740 wide -1.5
800 low
860 block 2
""", role="teach", intro="BtJump", fail=(0, 5)),
# Map1: speed joins the jump. (the lanes of walls leave a lane beside each wall)
L(980, "B", """
 40 gate BtSpeed BtJump
 90 lanes 13 38 11 Block,BlockWide,Wall
600 lanes 9 40 41 Block,BlockWide,Wall,WallFull
""", role="teach", intro="BtSpeed", fail=(0, 5)),
# Map2: the plane flies over a run of walls.
L(1020, "C", """
 40 gate BtPlane BtJump
 90 lanes 15 38 12 Block,Wall,WallFull,Slider
330 gate BtPlane
680 lanes 8 38 42 Block,BlockWide,Wall
""", role="teach", intro="BtPlane", fail=(0, 5)),
# Map3: wifi waves hop the low walls; the hunter calls and clears the road ahead.
L(1060, "ABC", """
 40 gate BtWifi BtSpeed
 90 lanes 16 38 13 Block,BlockWide,Wall,Hammer
185 call HHunter
360 gate BtJump BtWifi
720 lanes 8 40 101 Block,Wall,WallFull
""", role="teach", intro="BtWifi", fail=(0, 5)),
# Map4: GPS raises a side road around a blocked stretch.
L(1100, "BC", """
 40 gate BtGPS BtJump
 90 lanes 5 38 14 Block,BlockWide,Wall
300 closed needs=BtGPS
420 gate BtJump
420 lanes 8 40 15 Block,BlockWide,Wall,WallFull
760 lanes 8 40 44 Block,BlockWide,Wall
""", role="teach", intro="BtGPS", fail=(0, 5)),
# Map5: a breather on the moves learnt so far; the runner calls and runs ahead.
L(960, "A", """
 40 gate BtJump BtSpeed
 90 lanes 10 40 45 Block,BlockWide,Wall,WallFull
300 call HRunner
520 gate BtWifi BtJump
560 lanes 9 40 46 Block,BlockWide,Wall
""", role="breather", intro="HRunner"),
# Map6: landscape widens the road: past the rows of walls closing it, there is room beside them.
L(1140, "CA", """
 40 across BtLandscape
 90 lanes 18 38 16 Block,BlockWide,Wall,Slider
225 call HRunner
770 walls Wall LandRow0 needs=BtLandscape
830 lanes 6 40 47 Block,BlockWide,Wall
1070 walls Wall LandRow1 needs=BtLandscape
""", role="teach", intro="BtLandscape"),
# Map7: shape shrinks the runner through the gaps; the pirate calls.
L(1180, "BA", """
 40 gate BtShape BtJump
 90 lanes 19 38 17 Block,Wall,WallBreakable,Hammer
300 call HPirate
420 gate BtPlane BtWifi
840 lanes 8 40 48 Block,BlockWide,Wall
""", role="teach", intro="BtShape"),
# Map8: the fireball opens rows of walls.
L(1000, "C", """
 40 across BtFire
 90 lanes 4 36 31 Block,BlockWide
250 walls Wall FireRow0 needs=BtFire
320 walls Wall FireRow1 needs=BtFire
400 lanes 6 40 49 Block,BlockWide,Wall
680 walls Wall FireRow2 needs=BtFire
760 lanes 5 40 50 Block,BlockWide,Wall
""", role="teach", intro="BtFire"),
# Map9: a breather; the hunter clears the way.
L(960, "AC", """
 40 gate BtJump BtWifi
 90 lanes 9 42 51 Block,BlockWide,Wall
250 call HHunter
500 gate BtSpeed BtJump
540 lanes 9 42 52 Block,BlockWide,Wall,WallFull
""", role="breather"),
# Map10: the shock opens rows of walls.
L(1040, "B", """
 40 across BtElec
 90 lanes 4 36 53 Block,BlockWide
250 walls Wall ElecRow0 needs=BtElec
330 walls Wall ElecRow1 needs=BtElec
420 lanes 6 40 54 Block,BlockWide,Wall
700 walls Wall ElecRow2 needs=BtElec
780 lanes 6 40 55 Block,BlockWide,Wall
""", role="teach", intro="BtElec"),
# Map11: the settings app (a smaller, slower phone threads the gaps more easily).
L(1240, "CB", """
 40 gate BtSettings BtJump BtGPS
 90 lanes 21 36 23 Block,BlockWide,Wall,SpinBar,Slider hard=6
440 gate BtPlane BtShape
880 lanes 8 40 56 Block,BlockWide,Wall
""", role="teach", intro="BtSettings"),
# Map12: the president. Every door of the second gate calls him, and a clear stretch later two tall
# walls close the whole road: the nuke on the nearest of them clears both. The thief calls early:
# let in, he takes the app of the first gate, which the low wall behind the row needs.
L(1300, "ABC", """
 40 gate BtJump BtPlane BtShape
 65 call HThief
 90 lanes 11 35 20 Block,BlockWide,Wall,Hammer,SpinBar,Slider,WallBreakable hard=3
470 across BtCallPresident
580 walls Wall NukeRow needs=BtCallPresident
608 low              # the app of the first gate takes it over
630 lanes 8 36 21 Block,BlockWide,Wall,Hammer,WallBreakable hard=2
960 lanes 8 40 57 Block,BlockWide,Wall
""", role="teach", intro="BtCallPresident"),
# Map13: a breather after the president.
L(980, "BA", """
 40 gate BtJump BtSpeed BtWifi
 90 lanes 20 42 58 Block,BlockWide,Wall
""", role="breather"),
# Map14: the star dash breaks through walls.
L(1000, "CA", """
 40 across BtShootingStar
 90 lanes 3 36 33 Block,BlockWide
210 walls Wall StarRow0 needs=BtShootingStar
290 walls WallBreakable StarRow1 needs=BtShootingStar
380 lanes 8 40 59 Block,BlockWide,Wall
720 walls Wall StarRow2 needs=BtShootingStar
800 lanes 4 40 60 Block,BlockWide
""", role="teach", intro="BtShootingStar"),
# Map15: the rainbow leap over walls.
L(1060, "AB", """
 40 across BtMusic
 90 lanes 8 40 61 Block,BlockWide,Wall
420 walls Wall MusicRow0 needs=BtMusic
500 walls WallBreakable MusicRow1 needs=BtMusic
580 lanes 8 40 62 Block,BlockWide,Wall
""", role="teach", intro="BtMusic"),
# Map16: a breather; the runner calls.
L(960, "C", """
 40 gate BtJump BtSpeed
 90 lanes 9 42 63 Block,BlockWide,Wall
300 call HRunner
480 gate BtWifi BtJump
500 lanes 10 42 64 Block,BlockWide,Wall,WallFull
""", role="breather"),
# Map17: the snap ghosts through solid walls.
L(1000, "BC", """
 40 across BtSnap
 90 lanes 2 30 65 Block,BlockWide
150 walls WallSolid SnapRow0 needs=BtSnap
240 walls WallSolid SnapRow1 needs=BtSnap
320 lanes 8 40 66 Block,BlockWide,Wall
660 walls WallSolid SnapRow2 needs=BtSnap
740 lanes 5 40 67 Block,BlockWide
""", role="teach", intro="BtSnap"),
# Map18: the photo stuns what slides.
L(1020, "A", """
 40 across BtPhoto
 90 lanes 5 40 68 Block,BlockWide,Wall
380 sliders 3 40 needs=BtPhoto
540 lanes 5 40 69 Block,BlockWide,Wall
760 sliders 3 40 needs=BtPhoto
""", role="teach", intro="BtPhoto"),
# Map19: time slows what swings and spins.
L(1060, "CB", """
 40 across BtTime
 90 lanes 5 40 70 Block,BlockWide,Wall
380 movers SpinBar Slider SpinBar needs=BtTime
560 lanes 4 40 71 Block,BlockWide,Wall
720 across BtTime
800 movers Hammer Slider Hammer needs=BtTime
""", role="teach", intro="BtTime"),
# Map20: the messaging app joins, beside a jump and a wifi; the pirate calls.
L(1280, "AC", """
 40 gate BtWhatsPhone BtWifi BtJump
 90 lanes 22 36 19 Block,BlockWide,Wall,WallBreakable,WallFull hard=4
460 gate BtJump BtPlane
900 lanes 9 40 72 Block,BlockWide,Wall
1000 call HPirate
""", role="teach", intro="BtWhatsPhone"),
# Map21: the crowd clears a dense field of blocks.
L(1000, "B", """
 40 across BtDiscord
 90 lanes 2 30 34 Block
200 field 6 60 needs=BtDiscord
600 lanes 8 40 35 Block,BlockWide,Wall
""", role="teach", intro="BtDiscord"),
# Map22: fire, shock or star, chosen on the run, then rows of walls close together.
L(1100, "CA", """
 40 gate BtFire BtElec BtShootingStar
 90 lanes 4 38 73 Block,BlockWide,Wall
260 walls Wall MixRow0
330 walls Wall MixRow1
400 walls Wall MixRow2
470 lanes 5 40 74 Block,BlockWide,Wall
700 gate BtElec BtFire BtShootingStar
780 walls Wall MixRow3
850 walls Wall MixRow4
920 lanes 4 40 75 Block,BlockWide
""", role="combine"),
# Map23: a breather; the pirate calls.
L(960, "BC", """
 40 gate BtJump BtSpeed BtWifi
 90 lanes 9 42 76 Block,BlockWide,Wall
300 call HPirate
500 lanes 10 42 97 Block,BlockWide,Wall,WallFull
""", role="breather"),
# Map24: the ghost and the timekeeper; the thief calls.
L(1300, "ABC", """
 40 across BtSnap
 65 call HThief
 90 lanes 3 40 78 Block,BlockWide
220 walls WallSolid GhostRow0 needs=BtSnap
300 walls WallSolid GhostRow1 needs=BtSnap
380 across BtTime
420 lanes 3 40 79 Block,BlockWide
560 movers SpinBar Hammer SpinBar Hammer
800 across BtPhoto
840 lanes 3 40 80 Block,BlockWide
980 sliders 3 40
1120 lanes 3 40 81 Block,BlockWide
""", role="combine", intro="HThief"),
# Map25: a breather.
L(960, "CB", """
 40 gate BtJump BtWifi BtSpeed
 90 lanes 20 42 82 Block,BlockWide,Wall
""", role="breather"),
# Map26: the crowd, then the president for the road closed across.
L(1320, "AB", """
 40 across BtDiscord
 90 lanes 2 30 83 Block
200 field 5 60 needs=BtDiscord
520 lanes 4 40 84 Block,BlockWide,Wall
700 across BtCallPresident
810 walls Wall NukeRow needs=BtCallPresident
860 lanes 10 40 85 Block,BlockWide,Wall
""", role="combine"),
# Map27: a breather; the hunter calls.
L(1000, "BA", """
 40 gate BtJump BtSpeed
 90 lanes 9 42 86 Block,BlockWide,Wall
320 call HHunter
520 gate BtWifi BtJump
560 lanes 10 42 87 Block,BlockWide,Wall,WallFull
""", role="breather"),
# Map28: quick choices: breakers and dashes in turn, rows close behind one another.
L(1400, "CAB", """
 40 gate BtFire BtElec BtSnap
 90 lanes 3 38 88 Block,BlockWide
220 walls Wall RushRow0
290 walls Wall RushRow1
360 lanes 4 40 89 Block,BlockWide,Wall
540 gate BtMusic BtShootingStar BtFire
620 walls WallBreakable RushRow2
690 walls Wall RushRow3
760 lanes 4 40 90 Block,BlockWide,Wall
940 across BtTime
980 movers Hammer SpinBar Hammer
1150 lanes 5 40 91 Block,BlockWide,Wall
""", role="combine"),
# Map29: the finale: the runner calls, the crowd, the ghost and the president.
L(1600, "ABC", """
 40 across BtDiscord
 90 lanes 2 30 92 Block
180 field 4 60 needs=BtDiscord
420 call HRunner
440 lanes 4 40 93 Block,BlockWide,Wall
640 across BtSnap
700 walls WallSolid FinalRow0 needs=BtSnap
780 walls WallSolid FinalRow1 needs=BtSnap
860 lanes 4 40 94 Block,BlockWide,Wall
1040 across BtCallPresident
1150 walls Wall NukeRow needs=BtCallPresident
1200 lanes 9 40 95 Block,BlockWide,Wall
""", role="boss"),
]

if __name__ == "__main__":
    root = sys.argv[1]
    for n, level in enumerate(LEVELS):
        json.dump(make_map(n, level), open(f"{root}/Maps/Map{n}.json", "w"), indent=1)
    print("wrote", len(LEVELS))
