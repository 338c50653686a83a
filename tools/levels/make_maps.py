#!/usr/bin/env python3
# Writes resources/Maps/Map0..Map13 (run from the repository root: tools/levels/make_maps.py resources).
# Writes Maps/Map0..Map13: road segments over the sea, water volumes, gates with apps,
# obstacles, side roads, the finish line and the call markers where helpers phone in.
import json, random, sys
root = sys.argv[1]

def inst(template, p, name=None, comps=None, overrides=None, r=None):
    o = {"template": template, "transform": {"p": p}}
    if r is not None: o["transform"]["r"] = r
    if name: o["name"] = name
    if comps: o["components"] = comps
    if overrides: o["overrides"] = overrides
    return o

def gate(app, x, z, name):
    return inst("Course/Gate", [x, 0, z], name, [{"type": "Gate", "app": f"res:Apps/{app}"}])

def gate_pair(left, right, z, name):
    return inst("Course/GatePair", [0, 0, z], name, [{"type": "Gate", "app": f"res:Apps/{left}"}],
                {"GateR": {"components": [{"type": "Gate", "app": f"res:Apps/{right}"}]}})

def gate_triple(a, b, c, z, name):
    return inst("Course/GateTriple", [0, 0, z], name, [{"type": "Gate", "app": f"res:Apps/{a}"}],
                {"GateM": {"components": [{"type": "Gate", "app": f"res:Apps/{b}"}]},
                 "GateR": {"components": [{"type": "Gate", "app": f"res:Apps/{c}"}]}})

def call(helper, z, name):
    # A band across the road where the phone rings and `helper` (a template under Helpers/) calls.
    return inst("Course/CallMarker", [0, 0, z], name, [{"type": "CallMarker", "helper": f"res:Helpers/{helper}"}])

def obstacle(kind, x, z, name, hard=False):
    o = inst(f"Obstacles/{kind}", [x, 0, z], name)
    if hard:
        o["components"] = [{"type": "WallBreakable" if kind == "WallBreakable" else "Obstacles", "difficulty": "Hard"}]
    return o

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
    # Volumes under and around the course (and its bonus track) from the surface down.
    return [inst("Course/Water", [0, 0, -40 + 60 * k], f"Water{k}") for k in range(int((length + 900) / 60) + 1)]

# forgiving: a first tutorial map that a player who does nothing may win (the level checker then
# does not ask that it be lost by doing nothing).
def make_map(n, length, gates, obstacles, sideroads=(), calls=(), forgiving=False):
    comp = {"type": "Map", "ground": "@Ground", "obstaclesParent": "@Obstacles", "sideroadsParent": "@SideRoads"}
    if forgiving: comp["forgiving"] = True
    m = {"name": f"Map{n}",
            "components": [comp],
            "children": [
                {"name": "Ground", "children": road(length)},
                {"name": "Sea", "transform": {"p": [0, -0.35, length / 2 + 400]},
                 "components": [{"type": "MeshRenderer", "mesh": "Plane", "size": [600, 1, length + 1600], "material": "Water"}]},
                {"name": "Scenery", "children": scenery(length, n)},
                {"name": "Waters", "children": water(length)},
                {"name": "Gates", "children": gates},
                {"name": "Obstacles", "children": obstacles},
                {"name": "SideRoads", "children": list(sideroads)},
                {"name": "Slots", "children": [inst("Course/Slot", [0, 0, z], f"Slot{i}") for i, z in enumerate((65, length * 0.5 + 12))]},
                inst("Course/FinishLine", [0, 0, length], "FinishLine")]}
    if calls: m["children"].append({"name": "Calls", "children": list(calls)})
    return m

def lane_obstacles(z0, count, spacing, seed, kinds, hard_from=None):
    rnd = random.Random(seed)
    out = []
    for i in range(count):
        z = z0 + i * spacing
        kind = rnd.choice(kinds)
        x = {"Block": rnd.choice([-2, 0, 2]), "BlockWide": rnd.choice([-1.5, 1.5]), "Wall": rnd.choice([-1, 1]),
             "WallSolid": rnd.choice([-1, 1]), "WallBreakable": rnd.choice([-1, 1]), "Hammer": 0, "SpinBar": 0,
             "Slider": 0, "WallFull": 0}[kind]
        hard = hard_from is not None and i >= hard_from and i % 3 == 0
        out.append(obstacle(kind, x, z, f"{kind}{i}", hard))
    return out

maps = []
# Level 1: gentle. A jump gate first (the tutorial finger shows), sidestep blocks, one low wall to jump.
maps.append(make_map(0, 560, [gate("BtJump", 0, 40, "GateJump")],
    [obstacle("Block", -2, 90, "Block0"), obstacle("Block", 2, 130, "Block1"), obstacle("BlockWide", -1.5, 175, "Wide0"),
     obstacle("WallFull", 0, 230, "Jump0"), obstacle("Block", 0, 280, "Block2"), obstacle("BlockWide", 1.5, 330, "Wide1"),
     obstacle("WallFull", 0, 390, "Jump1"), obstacle("Block", -2, 440, "Block3"), obstacle("Block", 2, 480, "Block4")]))
# Level 2: speed joins the jump.
maps.append(make_map(1, 620, [gate_pair("BtSpeed", "BtJump", 40, "Gates0")],
    lane_obstacles(90, 13, 38, 11, ["Block", "BlockWide", "Wall"])))
# Level 3: the plane flies over a run of walls.
maps.append(make_map(2, 680, [gate_pair("BtPlane", "BtJump", 40, "Gates0"), gate("BtPlane", 0, 330, "Gate1")],
    lane_obstacles(90, 15, 38, 12, ["Block", "Wall", "WallFull", "Slider"])))
# Level 4: wifi waves hop the low walls.
maps.append(make_map(3, 720, [gate_pair("BtWifi", "BtSpeed", 40, "Gates0"), gate_pair("BtJump", "BtWifi", 360, "Gates1")],
    lane_obstacles(90, 16, 38, 13, ["Block", "BlockWide", "Wall", "Hammer"]),
    calls=[call("HHunter", 185, "CallHunter")]))
# Level 5: GPS raises a side road around a blocked stretch.
maps.append(make_map(4, 760, [gate_pair("BtGPS", "BtJump", 40, "Gates0"), gate("BtJump", 0, 420, "Gate1")],
    lane_obstacles(90, 5, 38, 14, ["Block", "BlockWide", "Wall"]) +
    [obstacle("WallSolid", -1, 300, "BlockedL"), obstacle("Block", 2.6, 300, "BlockedR"),
     obstacle("WallSolid", 1, 330, "Blocked2")] +
    lane_obstacles(420, 8, 40, 15, ["Block", "BlockWide", "SpinBar"]),
    [inst("Course/SideRoad", [0, 0, 282], "SideRoad0")]))
# Level 6: landscape widens the road.
maps.append(make_map(5, 780, [gate_triple("BtLandscape", "BtJump", "BtSpeed", 40, "Gates0")],
    lane_obstacles(90, 18, 38, 16, ["Block", "BlockWide", "Wall", "Slider"]),
    calls=[call("HRunner", 225, "CallRunner")]))
# Level 7: shape shrinks the runner through the gaps.
maps.append(make_map(6, 820, [gate_pair("BtShape", "BtJump", 40, "Gates0"), gate_pair("BtPlane", "BtWifi", 420, "Gates1")],
    lane_obstacles(90, 19, 38, 17, ["Block", "Wall", "WallBreakable", "Hammer"]),
    calls=[call("HPirate", 300, "CallPirate")]))
# Levels 8 to 10: everything, faster patterns, some hard obstacles, and the phone's own screens.
# Level 8: the settings app (a smaller, slower phone threads the gaps more easily).
maps.append(make_map(7, 860, [gate_triple("BtSettings", "BtJump", "BtGPS", 40, "Gates0"), gate_pair("BtPlane", "BtShape", 440, "Gates1")],
    lane_obstacles(90, 21, 36, 23, ["Block", "BlockWide", "Wall", "SpinBar", "Slider"], hard_from=6)))
# Level 9: the messaging app joins.
maps.append(make_map(8, 900, [gate_triple("BtWhatsPhone", "BtWifi", "BtJump", 40, "Gates0"), gate_pair("BtJump", "BtPlane", 460, "Gates1")],
    lane_obstacles(90, 22, 36, 19, ["Block", "Wall", "Hammer", "SpinBar", "WallBreakable"], hard_from=4)))
# Level 10: the president. Every door of the second gate calls him, and a clear stretch later two tall
# walls close the whole road: the nuke on the nearest of them clears both.
maps.append(make_map(9, 960, [gate_triple("BtJump", "BtPlane", "BtShape", 40, "Gates0"),
                              gate_triple("BtCallPresident", "BtCallPresident", "BtCallPresident", 470, "Gates1")],
    lane_obstacles(90, 11, 35, 20, ["Block", "BlockWide", "Wall", "Hammer", "SpinBar", "Slider", "WallBreakable"], hard_from=3) +
    [obstacle("Wall", -1.5, 580, "NukeRowL"), obstacle("Wall", 1.5, 580, "NukeRowR")] +
    lane_obstacles(630, 8, 36, 21, ["Block", "BlockWide", "Wall", "Hammer", "SpinBar", "Slider", "WallBreakable"], hard_from=2),
    calls=[call("HThief", 65, "CallThief")]))  # let in, he takes the app the stretch from 250 on needs
# Levels 11 to 14: the attack apps and the crowd, each handed out before the stretch it opens.
def gate_across(app, z, name):
    # The same app from three gates across the road: whichever lane the runner takes.
    return gate_triple(app, app, app, z, name)

def wall_row(kind, z, name):
    # Two tall walls side by side close the whole road: one of them has to go (or be passed).
    return [obstacle(kind, -1.5, z, f"{name}L"), obstacle(kind, 1.5, z, f"{name}R")]

def block_row(z, name):
    # Three blocks across, with gaps too narrow to steer through.
    return [obstacle("Block", x, z, f"{name}_{i}") for i, x in enumerate((-2, 0, 2))]

# Level 11: the fireball and the shock open rows of walls.
maps.append(make_map(10, 700, [gate_across("BtFire", 40, "GateFire"), gate_across("BtElec", 380, "GateElec")],
    lane_obstacles(90, 4, 36, 31, ["Block", "BlockWide"]) + wall_row("Wall", 250, "FireRow0") +
    wall_row("Wall", 320, "FireRow1") + wall_row("Wall", 450, "ElecRow0") + wall_row("Wall", 530, "ElecRow1") +
    lane_obstacles(570, 3, 36, 32, ["Block", "Slider"])))
# Level 12: the star dash and the rainbow leap break through walls.
maps.append(make_map(11, 840, [gate_across("BtShootingStar", 40, "GateStar"), gate_across("BtMusic", 620, "GateMusic")],
    lane_obstacles(90, 3, 36, 33, ["Block", "BlockWide"]) + wall_row("Wall", 210, "StarRow0") +
    wall_row("WallBreakable", 290, "StarRow1") + wall_row("Wall", 700, "MusicRow0") +
    wall_row("WallBreakable", 770, "MusicRow1")))
# Level 13: the snap ghosts through solid walls; photo and time tame what moves.
maps.append(make_map(12, 820, [gate_across("BtSnap", 40, "GateSnap"), gate_across("BtPhoto", 300, "GatePhoto"),
                               gate_across("BtTime", 540, "GateTime")],
    wall_row("WallSolid", 150, "SnapRow0") + wall_row("WallSolid", 240, "SnapRow1") +
    [obstacle("Slider", 0, z, f"PhotoSlider{i}") for i, z in enumerate((380, 420, 460))] +
    [obstacle(k, 0, z, f"Time{k}{i}") for i, (k, z) in enumerate((("SpinBar", 620), ("Hammer", 670), ("SpinBar", 720)))]))
# Level 14: the crowd clears a dense field of blocks.
maps.append(make_map(13, 760, [gate_across("BtDiscord", 40, "GateCrowd")],
    lane_obstacles(90, 2, 30, 34, ["Block"]) +
    [o for i, z in enumerate(range(200, 560, 60)) for o in block_row(z, f"Field{i}")] +
    lane_obstacles(600, 3, 40, 35, ["Block", "BlockWide"])))
for n, m in enumerate(maps):
    json.dump(m, open(f"{root}/Maps/Map{n}.json", "w"), indent=1)
print("wrote", len(maps))
