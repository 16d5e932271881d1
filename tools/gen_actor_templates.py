#!/usr/bin/env python3
"""Writes one actor template per skin of assets/tables/actor.json (assets/templates/<id>.json) and the skin icon
atlas assets/atlases/ActorSpriteAtlas.json/.png (one 64x64 icon per skin, named by the id).

Every actor is a ball of radius 0.28 whose look differs per skin: colours and a few details from the mesh
primitives. Layout the game relies on:
  <id>            ActorEntity, Animator (state "Idle" breathes Model/Body)
    Model         first child: skins 10012 and 10013 get their facing corrected on it; the skin pickup
                  measures the bounds of its first child (Body)
      Body        the ball
      ...         details
    Effect        the trail particles (started by the run, hidden by the store preview)"""
import json
import os
import struct
import zlib
from templatekit import node, write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RADIUS = 0.28


def mat(name, color):
    return {"shader": "Custom/Unlit/Color", "name": name, "colors": {"_Color": color + [1.0]}}


def part(skin, name, mesh, color, pos=None, rot=None, scale=None):
    return node(name, [{"type": "MeshFilter", "mesh": mesh},
                       {"type": "MeshRenderer", "material": mat("Actor_%d_%s" % (skin, name), color)}],
                pos=pos, rot=rot, scale=scale)


def sphere(r, seg=20, rings=14):
    return {"primitive": "Sphere", "radius": r, "segments": seg, "rings": rings}


def box(x, y, z):
    return {"primitive": "Box", "size": [x, y, z]}


def cyl(r, h, seg=20):
    return {"primitive": "Cylinder", "radius": r, "height": h, "segments": seg}


def ring(inner, outer, h=0.02, seg=32):
    return {"primitive": "Ring", "innerRadius": inner, "outerRadius": outer, "height": h, "segments": seg}


# id: (body colour, accent colour, trail colour, details builder name)
SKINS = {
    10001: ([0.62, 0.62, 0.66], [0.45, 0.45, 0.5], [0.9, 0.9, 0.95], "plain"),
    10002: ([0.55, 0.85, 1.0], [1.0, 1.0, 1.0], [0.7, 0.95, 1.0], "bubble"),
    10003: ([0.95, 0.95, 0.98], [0.2, 0.45, 0.95], [0.6, 0.75, 1.0], "band"),
    10004: ([1.0, 0.45, 0.12], [1.0, 0.85, 0.2], [1.0, 0.6, 0.1], "flame"),
    10005: ([0.1, 0.55, 0.8], [0.85, 0.95, 1.0], [0.4, 0.8, 1.0], "wave"),
    10006: ([0.85, 0.9, 1.0], [0.4, 0.6, 1.0], [0.6, 0.8, 1.0], "tail"),
    10007: ([0.8, 0.4, 1.0], [0.4, 1.0, 0.9], [1.0, 0.6, 1.0], "prism"),
    10008: ([0.25, 0.8, 0.3], [0.1, 0.5, 0.15], [0.5, 1.0, 0.5], "clover"),
    10009: ([0.85, 0.85, 0.9], [1.0, 0.3, 0.8], [1.0, 0.9, 0.4], "disco"),
    10010: ([0.2, 0.1, 0.45], [0.95, 0.85, 1.0], [0.6, 0.4, 1.0], "galaxy"),
    10011: ([0.1, 0.1, 0.12], [1.0, 0.8, 0.2], [1.0, 0.85, 0.3], "record"),
    10012: ([1.0, 0.5, 0.15], [1.0, 1.0, 1.0], [1.0, 0.7, 0.3], "fox"),
    10013: ([0.45, 0.3, 0.2], [1.0, 0.85, 0.3], [0.8, 0.7, 0.5], "owl"),
    10014: ([1.0, 1.0, 1.0], [0.9, 0.15, 0.15], [0.85, 0.95, 1.0], "snowman"),
    10015: ([1.0, 0.55, 0.05], [0.2, 0.5, 0.1], [1.0, 0.75, 0.2], "pumpkin"),
    10016: ([0.3, 0.95, 0.7], [0.6, 0.4, 1.0], [0.4, 1.0, 0.8], "aurora"),
}


def details(skin, kind, accent):
    r = RADIUS
    if kind == "plain":
        return [part(skin, "Band", ring(r - 0.01, r + 0.02, 0.03), accent)]
    if kind == "bubble":
        return [part(skin, "Shine", sphere(0.07, 10, 8), accent, pos=[-0.1, 0.14, 0.14])]
    if kind == "band":
        return [part(skin, "Band", ring(r - 0.005, r + 0.025, 0.05), accent, rot=[0, 0, 90])]
    if kind == "flame":
        return [part(skin, "Flame", cyl(0.06, 0.22, 8), accent, pos=[0, r + 0.06, 0]),
                part(skin, "Tip", sphere(0.07, 10, 8), accent, pos=[0, r + 0.18, 0])]
    if kind == "wave":
        return [part(skin, "Crest", ring(r - 0.02, r + 0.03, 0.04), accent, pos=[0, 0.08, 0]),
                part(skin, "Foam", ring(r - 0.04, r + 0.01, 0.03), accent, pos=[0, -0.08, 0])]
    if kind == "tail":
        return [part(skin, "Tail", cyl(0.1, 0.4, 12), accent, pos=[-0.3, 0, 0], rot=[0, 0, 90])]
    if kind == "prism":
        return [part(skin, "Crystal", box(0.3, 0.3, 0.3), accent, pos=[0, r + 0.05, 0], rot=[45, 0, 45])]
    if kind == "clover":
        return [part(skin, "Leaf%d" % i, sphere(0.09, 10, 8), accent, pos=[x, r + 0.04, z])
                for i, (x, z) in enumerate([(0.08, 0), (-0.08, 0), (0, 0.08), (0, -0.08)])] + \
               [part(skin, "Stem", cyl(0.015, 0.12, 6), accent, pos=[0, r + 0.1, 0])]
    if kind == "disco":
        return [part(skin, "Tile%d" % i, box(0.12, 0.12, 0.02), accent, pos=p, rot=q)
                for i, (p, q) in enumerate([([0, 0, r], [0, 0, 0]), ([0, 0, -r], [0, 0, 0]),
                                            ([r, 0, 0], [0, 90, 0]), ([-r, 0, 0], [0, 90, 0])])]
    if kind == "galaxy":
        return [part(skin, "Orbit", ring(r + 0.06, r + 0.12, 0.01, 40), accent, rot=[20, 0, 10]),
                part(skin, "Moon", sphere(0.05, 8, 6), accent, pos=[r + 0.09, 0.05, 0])]
    if kind == "record":
        return [part(skin, "Label", cyl(0.12, 0.02, 24), accent, pos=[0, 0, r], rot=[90, 0, 0]),
                part(skin, "Groove", ring(r + 0.02, r + 0.08, 0.01, 40), accent, rot=[90, 0, 0])]
    if kind == "fox":
        return [part(skin, "EarL", box(0.1, 0.16, 0.04), accent, pos=[0.12, r + 0.02, 0], rot=[0, 0, -20]),
                part(skin, "EarR", box(0.1, 0.16, 0.04), accent, pos=[-0.12, r + 0.02, 0], rot=[0, 0, 20]),
                part(skin, "Snout", sphere(0.08, 10, 8), accent, pos=[0, -0.04, -r])]
    if kind == "owl":
        return [part(skin, "EyeL", cyl(0.07, 0.02, 16), accent, pos=[0.09, 0.06, -r + 0.01], rot=[90, 0, 0]),
                part(skin, "EyeR", cyl(0.07, 0.02, 16), accent, pos=[-0.09, 0.06, -r + 0.01], rot=[90, 0, 0]),
                part(skin, "Tuft", box(0.24, 0.06, 0.06), accent, pos=[0, r + 0.01, 0])]
    if kind == "snowman":
        return [part(skin, "Head", sphere(0.18, 16, 12), [1.0, 1.0, 1.0], pos=[0, r + 0.14, 0]),
                part(skin, "Scarf", ring(0.1, 0.2, 0.05), accent, pos=[0, r + 0.01, 0]),
                part(skin, "Hat", cyl(0.1, 0.14, 16), [0.1, 0.1, 0.1], pos=[0, r + 0.36, 0])]
    if kind == "pumpkin":
        return [part(skin, "Stem", cyl(0.04, 0.12, 8), accent, pos=[0, r + 0.05, 0]),
                part(skin, "Rib", ring(r - 0.02, r + 0.015, 0.04), [0.85, 0.4, 0.0], rot=[0, 0, 90])]
    if kind == "aurora":
        return [part(skin, "Veil%d" % i, ring(r + 0.02 + 0.04 * i, r + 0.05 + 0.04 * i, 0.01, 40), c,
                     rot=[10 + 25 * i, 0, 0]) for i, c in enumerate([accent, [0.4, 0.7, 1.0]])]
    raise ValueError(kind)


def trail(color):
    return node("Effect", [
        {"type": "ParticleSystem", "duration": 1.0, "loop": True, "playOnAwake": False,
         "startLifetime": 0.5, "startSpeed": 0.3, "startSize": 0.12, "startColor": color + [0.8],
         "gravityModifier": 0.0, "simulationSpace": "World", "maxParticles": 40, "seed": 7,
         "emission": {"rateOverTime": 24},
         "shape": {"shape": "Sphere", "radius": RADIUS * 0.6},
         "colorOverLifetime": {"mode": "Gradient", "colorKeys": [[0.0, "#FFFFFF"], [1.0, "#FFFFFF"]],
                               "alphaKeys": [[0.0, 1.0], [1.0, 0.0]]},
         "sizeOverLifetime": {"curve": [[0, 1.0], [1, 0.2]]}},
        {"type": "ParticleSystemRenderer",
         "material": {"shader": "Particles/Additive", "name": "ActorTrail",
                      "colors": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}}},
    ])


IDLE = {"name": "Idle", "length": 1.2, "loop": True, "curves": [
    {"path": "Model/Body", "property": "localScale.y", "keys": [[0, 1.0], [0.6, 0.94], [1.2, 1.0]]},
    {"path": "Model/Body", "property": "localScale.x", "keys": [[0, 1.0], [0.6, 1.03], [1.2, 1.0]]},
    {"path": "Model/Body", "property": "localScale.z", "keys": [[0, 1.0], [0.6, 1.03], [1.2, 1.0]]},
]}


def template(skin):
    body, accent, trail_color, kind = SKINS[skin]
    model = node("Model", None, [part(skin, "Body", sphere(RADIUS), body)] + details(skin, kind, accent))
    return node(str(skin), [
        {"type": "ActorEntity"},
        {"type": "Animator", "defaultState": "Idle", "clips": [IDLE], "states": [{"name": "Idle", "clip": "Idle"}]},
    ], [model, trail(trail_color)])


# ---- icon atlas ----
CELL = 64


def icon_pixels(skin):
    """A 64x64 RGBA icon, rows from the top: the ball in its colour, shaded, with an accent band."""
    body, accent, _, _ = SKINS[skin]
    px = []
    c = (CELL - 1) / 2.0
    rad = CELL * 0.42
    for y in range(CELL):
        row = []
        for x in range(CELL):
            dx, dy = x - c, y - c
            d = (dx * dx + dy * dy) ** 0.5
            if d > rad:
                row.append((0, 0, 0, 0))
                continue
            shade = 1.0 - 0.35 * max(0.0, (dx + dy) / (2 * rad))
            col = accent if abs(dy) < CELL * 0.06 else body
            if d > rad - 2:
                col, shade = [0.1, 0.1, 0.12], 1.0
            row.append(tuple(int(max(0, min(1, v * shade)) * 255) for v in col) + (255,))
        px.append(row)
    return px


def write_png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_atlas(ids):
    cols = 4
    rows_n = (len(ids) + cols - 1) // cols
    w, h = cols * CELL, rows_n * CELL
    image = [[(0, 0, 0, 0)] * w for _ in range(h)]
    sprites = []
    for i, skin in enumerate(ids):
        cx, cy = (i % cols) * CELL, (i // cols) * CELL  # cy counted from the top of the picture
        icon = icon_pixels(skin)
        for y in range(CELL):
            image[cy + y][cx:cx + CELL] = icon[y]
        # Atlas rectangles count from the bottom-left corner.
        sprites.append({"name": str(skin), "x": cx, "y": h - cy - CELL, "width": CELL, "height": CELL,
                        "pivot": [0.5, 0.5]})
    write_png(os.path.join(ROOT, "atlases", "ActorSpriteAtlas.png"), w, h, image)
    write_json(os.path.join(ROOT, "atlases", "ActorSpriteAtlas.json"),
               {"texture": "ActorSpriteAtlas.png", "sprites": sprites})


def main():
    with open(os.path.join(ROOT, "tables", "actor.json")) as f:
        ids = [row["id"] for row in json.load(f)]
    for skin in ids:
        if skin not in SKINS:
            raise SystemExit("no look for skin %d" % skin)
        write_json(os.path.join(ROOT, "templates", "%d.json" % skin), template(skin))
    write_atlas(ids)


if __name__ == "__main__":
    main()
