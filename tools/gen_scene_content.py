#!/usr/bin/env python3
"""Writes the themed level scenes: assets/templates/<scene id>.json, their materials (assets/materials) and
pictures (assets/textures), from the scene rows of assets/tables/ScenesTable.json.

Every object a row's change lists name is built under that name; the backdrop pictures take their sky
and accent colours from the row's colour sets, so a colour change moves the whole picture with the fog.
The output is the same on every run (fixed seeds)."""
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
THEMES = {50001: "NightCity", 50002: "SunsetCoast", 50003: "NeonGrid", 50004: "WinterAurora", 50005: "DeepSea"}


# ---------------------------------------------------------------- pictures

def write_png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x / (w - 1), 1.0 - y / (h - 1))  # u right, v up
            rows += bytes(max(0, min(255, int(c * 255 + 0.5))) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(ROOT, "textures", name + ".png"), "wb") as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def hash01(*k):
    h = 2166136261
    for v in k:
        h = ((h ^ (int(v) & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    return h / 0xFFFFFFFF


def stars(u, v, density, seed):
    cx, cy = int(u * 160), int(v * 80)
    if hash01(cx, cy, seed) > 1 - density:
        return 0.6 + 0.4 * hash01(cy, cx, seed + 1)
    return 0.0


def skyline(u, seed, base, span, cells):
    i = int(u * cells)
    return base + span * (0.25 + 0.75 * hash01(i, seed)) * (1 if hash01(i, seed + 7) > 0.2 else 0.35)


def backdrop_pixel(theme, s):
    sky = tuple(s["skyBoxColor"][:3])
    fog = tuple(s["fogColor"][:3])
    road = next(c for c in s["changeList"] if c["objName"] == "Road")["colorList"]
    accent = tuple(road[4:7])
    dark = tuple(road[0:3])

    def night_city(u, v):
        c = mix(fog, sky, smooth(0.1, 0.9, v))
        c = mix(c, (1, 1, 1), stars(u, v, 0.02, 3) * smooth(0.45, 0.8, v))
        d = math.hypot((u - 0.72) * 2.0, v - 0.75)
        c = mix(c, (1.0, 0.98, 0.9), smooth(0.11, 0.09, d))
        c = mix(c, accent, 0.35 * smooth(0.35, 0.1, d))
        far = skyline(u, 11, 0.18, 0.22, 28)
        near = skyline(u, 5, 0.08, 0.3, 16)
        if v < far:
            c = mix(dark, fog, 0.45)
            if hash01(int(u * 120), int(v * 90), 9) > 0.94:
                c = mix(c, accent, 0.8)
        if v < near:
            c = dark
            if hash01(int(u * 90), int(v * 70), 4) > 0.9:
                c = mix(accent, (1, 1, 1), 0.3)
        return c + (1.0,)

    def sunset_coast(u, v):
        horizon = 0.36
        c = mix(fog, sky, smooth(horizon, 1.0, v))
        sun_d = math.hypot((u - 0.5) * 2.0, v - (horizon + 0.12))
        if v > horizon:
            c = mix(c, (1.0, 0.95, 0.75), smooth(0.17, 0.15, sun_d))
            c = mix(c, accent, 0.4 * smooth(0.5, 0.12, sun_d))
            band = math.sin(v * 40 + u * 3)
            c = mix(c, (1, 1, 1), 0.08 * smooth(0.8, 1.0, band) * smooth(0.6, 0.9, v))
        else:
            depth = (horizon - v) / horizon
            c = mix(mix(fog, dark, 0.4), dark, depth)
            glint = smooth(0.35, 0.0, abs(u - 0.5) * (1.5 - depth)) * smooth(0.6, 1.0, math.sin(v * 120 + hash01(int(v * 60), 2) * 6))
            c = mix(c, accent, 0.7 * glint)
            # headland on the left
        if u < 0.28 and v < horizon + 0.14 * smooth(0.28, 0.02, u) and v > horizon - 0.02:
            c = mix(dark, fog, 0.2)
        return c + (1.0,)

    def neon_grid(u, v):
        horizon = 0.42
        c = mix(fog, sky, smooth(horizon, 1.0, v))
        sun_d = math.hypot((u - 0.5) * 2.0, v - (horizon + 0.2))
        if v > horizon and sun_d < 0.28:
            stripe = math.sin((v - horizon) * 70) > -0.2 + (0.6 - (v - horizon) * 2.0)
            c = mix(accent, (1, 1, 1), 0.35 * (v - horizon) / 0.45) if stripe else c
        c = mix(c, (1, 1, 1), stars(u, v, 0.01, 8) * smooth(0.7, 0.95, v))
        if v <= horizon:
            depth = (horizon - v) / horizon  # 0 at the horizon, 1 at the bottom
            c = mix(fog, dark, 0.6 + 0.4 * depth)
            z = 1.0 / max(depth, 0.02)
            row = abs(math.sin(z * 1.6)) < 0.12 * (1.2 - depth * 0.6)
            x = (u - 0.5) * z
            col = abs(x * 6 - round(x * 6)) < 0.05 * z
            if row or col:
                c = mix(c, accent, 0.9 * smooth(0.0, 0.25, depth))
            c = mix(c, accent, 0.5 * smooth(0.06, 0.0, depth))
        return c + (1.0,)

    def winter_aurora(u, v):
        c = mix(fog, sky, smooth(0.2, 0.95, v))
        c = mix(c, (1, 1, 1), stars(u, v, 0.025, 5) * smooth(0.5, 0.85, v))
        for k, (amp, off, width) in enumerate(((0.06, 0.72, 0.05), (0.04, 0.62, 0.035))):
            centre = off + amp * math.sin(u * 7.5 + k * 2.1) + 0.02 * math.sin(u * 23 + k)
            glow = smooth(width, 0.0, abs(v - centre)) * (0.5 + 0.5 * math.sin(u * 40 + k * 3) ** 2)
            trail = smooth(centre, centre - 0.22, v) * smooth(centre - 0.25, centre, v) * 0.35
            c = mix(c, accent, 0.85 * glow + trail * smooth(0.3, 0.5, v))
        tri = lambda x: 1 - abs((x % 1.0) * 2 - 1)
        peak = 0.2 + 0.22 * tri(u * 3.3 + 0.2) ** 1.5 + 0.05 * tri(u * 9.1)
        if v < peak:
            snowline = peak - 0.035
            c = mix(dark, (0, 0, 0), 0.25)
            if v > snowline:
                c = mix(c, (0.92, 0.96, 1.0), 0.85)
        ridge = 0.16 + 0.05 * math.sin(u * 11 + 1.3)
        if v < ridge:
            c = mix(dark, fog, 0.15)
        return c + (1.0,)

    def deep_sea(u, v):
        c = mix(dark, mix(fog, sky, 0.3), smooth(0.0, 1.0, v))
        for k in range(5):
            x0 = 0.15 + 0.18 * k + 0.15 * (1 - v)
            ray = smooth(0.045, 0.0, abs(u - x0 - (1 - v) * 0.1 * (k - 2)))
            c = mix(c, accent, 0.35 * ray * smooth(0.2, 1.0, v))
        cell = (int(u * 40), int(v * 20))
        if hash01(cell[0], cell[1], 21) > 0.93:
            cu = (cell[0] + 0.5) / 40
            cv = (cell[1] + 0.5) / 20
            d = math.hypot((u - cu) * 2, v - cv)
            r = 0.012 + 0.01 * hash01(cell[1], cell[0], 2)
            c = mix(c, mix(accent, (1, 1, 1), 0.5), smooth(r * 0.4, 0.0, abs(d - r)))
        weed = 0.12 + 0.18 * hash01(int(u * 30), 6) * (0.6 + 0.4 * math.sin(v * 30 + u * 50))
        if v < weed and hash01(int(u * 30), 8) > 0.45:
            c = mix(dark, (0, 0, 0), 0.3)
        if v < 0.06 + 0.03 * math.sin(u * 9):
            c = mix(dark, fog, 0.2)
        return c + (1.0,)

    return {"NightCity": night_city, "SunsetCoast": sunset_coast, "NeonGrid": neon_grid,
            "WinterAurora": winter_aurora, "DeepSea": deep_sea}[theme]


def portrait(pixel):
    """A landscape picture (horizon near 0.4) stretched onto the tall backdrop, its horizon at HORIZON_V."""
    def at(u, v):
        old = v / HORIZON_V * 0.4 if v < HORIZON_V else 0.4 + (v - HORIZON_V) / (1 - HORIZON_V) * 0.6
        return pixel(u, old)
    return at


def write_shared_pictures():
    def orb(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        a = smooth(1.0, 0.55, d) * 0.35 + smooth(0.6, 0.52, d) * 0.65
        return (1, 1, 1, a)

    def horizon(u, v):
        a = smooth(0.0, 0.5, v) * smooth(1.0, 0.5, v) * smooth(0.0, 0.2, u) * smooth(1.0, 0.8, u)
        return (1, 1, 1, a ** 1.5)

    def sparkles(u, v):
        cx, cy = int(u * 16), int(v * 16)
        if hash01(cx, cy, 31) < 0.8:
            return (1, 1, 1, 0)
        px, py = (cx + 0.5) / 16, (cy + 0.5) / 16
        dx, dy = abs(u - px) * 16, abs(v - py) * 16
        a = max(smooth(0.5, 0.0, math.hypot(dx, dy)), smooth(0.08, 0.0, min(dx, dy)) * smooth(0.5, 0.0, max(dx, dy)))
        return (1, 1, 1, a)

    def bubble(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        ring = smooth(0.2, 0.0, abs(d - 0.8))
        shine = smooth(0.18, 0.0, math.hypot(u - 0.35, v - 0.68))
        return (1, 1, 1, max(ring * 0.9, shine, 0.12 * smooth(0.9, 0.7, d)))

    def windows(u, v):
        return (1, 1, 1, 1)

    def window_glow(u, v):
        cx, cy = int(u * 8), int(v * 24)
        fu, fv = u * 8 - cx, v * 24 - cy
        lit = hash01(cx, cy, 13) > 0.45
        inside = 0.2 < fu < 0.8 and 0.25 < fv < 0.75
        g = 1.0 if (lit and inside) else 0.0
        return (g, g, g, 1)

    write_png("Scene_Orb", 64, 64, orb)
    write_png("Scene_Horizon", 256, 32, horizon)
    write_png("Scene_Sparkles", 128, 128, sparkles)
    write_png("Scene_Bubble", 32, 32, bubble)
    write_png("Tower_Windows", 8, 8, windows)
    write_png("Tower_Windows_Glow", 64, 192, window_glow)


# ---------------------------------------------------------------- meshes

def box(verts, norms, uvs, tris, centre, size, uv_scale=(1, 1)):
    cx, cy, cz = centre
    sx, sy, sz = (s / 2 for s in size)
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    for n, t, b in faces:
        base = len(verts)
        for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [(n[i] + t[i] * du + b[i] * dv) for i in range(3)]
            verts.append([round(cx + p[0] * sx, 3), round(cy + p[1] * sy, 3), round(cz + p[2] * sz, 3)])
            norms.append(list(n))
            uvs.append([round((du + 1) / 2 * uv_scale[0], 3), round((dv + 1) / 2 * uv_scale[1], 3)])
        tris += [base, base + 1, base + 2, base, base + 2, base + 3]


def mesh_of(boxes):
    v, n, uv, t = [], [], [], []
    for b in boxes:
        box(v, n, uv, t, *b)
    return {"vertices": v, "normals": n, "uv": uv, "triangles": t}


# The game camera (scene/GameCamera.h): orthographic, pitched down the road,
# right on screen being -z. Things meant to be seen as pictures (backdrop, sky sprites) face it.
CAMERA_PITCH = 40.0
CAMERA_AIM = (5.3, 0.0, 0.0)
CAMERA_DISTANCE = 16.0
FACING = (CAMERA_PITCH, 90.0, 0.0)  # the camera's own rotation: a quad with it faces the camera
BACKDROP_DEPTH = 33.0  # behind the farthest road and building the camera shows, on the tallest screens


# Where the backdrop's horizon falls on screen (units above the centre), and each theme's moon or sun:
# (right, up) on screen and scale.
HORIZON_V = 0.62
HORIZON_SY = 0.5 + (HORIZON_V - 0.5) * 30
ORBS = {"NightCity": ((-2.3, 7.0), 5.0), "SunsetCoast": ((-2.7, HORIZON_SY + 1.4), 7.0),
        "NeonGrid": ((2.6, HORIZON_SY + 2.4), 5.0), "WinterAurora": ((2.6, 7.6), 3.5),
        "DeepSea": ((-1.8, 8.2), 4.0)}  # beside the road, which covers the middle of the screen


def camera_point(sx, sy, depth):
    """The world point sx right and sy up of the screen's centre (world units), depth in front of the camera."""
    p = math.radians(CAMERA_PITCH)
    fwd = (math.cos(p), -math.sin(p), 0.0)
    up = (math.sin(p), math.cos(p), 0.0)
    right = (0.0, 0.0, -1.0)
    cam = [CAMERA_AIM[i] - fwd[i] * CAMERA_DISTANCE for i in range(3)]
    return tuple(round(cam[i] + fwd[i] * depth + up[i] * sy + right[i] * sx, 3) for i in range(3))


def road_mesh():
    v, n, uv, surface, lights = [], [], [], [], []
    box(v, n, uv, surface, (27.5, -0.35, 0), (95, 0.3, 3.2))
    for z in (1.7, -1.7):
        box(v, n, uv, lights, (27.5, -0.15, z), (95, 0.08, 0.16))
    return {"vertices": v, "normals": n, "uv": uv, "triangles": [surface, lights]}


def music_line(theme):
    """The music line: a ribbon along each road edge, leaning outwards so the camera sees it, that rises
    out of the road (the stripe shader shows it up to its _MaxHeight) once the run has two stars."""
    v, uv, t = [], [], []
    for side in (1, -1):
        base = len(v)
        v += [[-15, 0, side * 1.85], [40, 0, side * 1.85], [40, 1.2, side * 2.35], [-15, 1.2, side * 2.35]]
        uv += [[0, 0], [1, 0], [1, 1], [0, 1]]
        t += [base, base + 1, base + 2, base, base + 2, base + 3]
    return {"name": "MusicLine", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "MeshFilter", "mesh": {"vertices": v, "uv": uv, "triangles": t}},
                           {"type": "MeshRenderer", "material": {"shader": "Custom/Stripe", "name": "MusicLine_%s" % theme,
                                                                 "colors": {"_StripeColor": [1, 1, 1, 1]},
                                                                 "floats": {"_MaxHeight": 0, "_AlphaScale": 0.8}}},
                           {"type": "MusicLine"}]}


# The screen shows about 5 units either side of the road's centre: the road takes the middle third, the
# buildings stand in the outer strips, and the backdrop shows through the gaps between them.
SKYLINES = {
    # (width range, height range, gap range, depth range, lateral spread)
    "NightCity": ((1.4, 2.4), (3.0, 9.0), (0.2, 0.6), (1.6, 2.6), 0.6),
    "SunsetCoast": ((2.2, 3.6), (0.8, 2.2), (1.2, 2.8), (1.6, 2.4), 1.4),
    "NeonGrid": ((0.5, 0.9), (2.5, 8.0), (0.9, 1.6), (0.5, 0.9), 0.3),
    "WinterAurora": ((1.0, 1.8), (1.2, 3.6), (0.4, 1.2), (1.2, 2.0), 1.0),
    "DeepSea": ((0.6, 1.6), (1.5, 6.0), (0.6, 1.8), (0.6, 1.4), 1.6),
}


def skyline_boxes(theme, seed, z_near, sign, x_from=-14.0, x_to=34.0):
    rnd = random.Random(seed)
    wr, hr, gr, dr, spread = SKYLINES[theme]
    boxes, x = [], x_from
    while x < x_to:
        w = rnd.uniform(*wr)
        # Lower by the actor, taller further up the road, so the near road stays clear.
        h = rnd.uniform(*hr) * (0.6 + 0.8 * smooth(-6.0, 24.0, x))
        d = rnd.uniform(*dr)
        z = sign * (z_near + d / 2 + rnd.uniform(0.0, spread))
        boxes.append(((round(x + w / 2, 3), round(h / 2 - 0.5, 3), round(z, 3)), (round(w, 3), round(h, 3), round(d, 3))))
        x += w + rnd.uniform(*gr)
    return boxes


def far_boxes(theme, seed):
    """Low blocks up the road beside it, half lost in the fog: the town (or reef, or grid) ahead."""
    rnd = random.Random(seed)
    wr, hr, _, dr, _ = SKYLINES[theme]
    boxes = []
    for i in range(14):
        side = 1 if i % 2 == 0 else -1
        x = 12 + i * 1.1 + rnd.uniform(-0.4, 0.4)
        w = rnd.uniform(*wr)
        h = rnd.uniform(*hr) * 0.6
        z = side * (2.8 + w / 2 + rnd.uniform(0.0, 2.5))
        boxes.append(((round(x, 3), round(h / 2 - 0.5, 3), round(z, 3)), (round(w, 3), round(h, 3), round(rnd.uniform(*dr), 3))))
    return boxes


# Glowing towers per theme: (count, width, height scale); the city and the grid stand in them, the coast
# has a few lit villas, the sea a few glowing pillars of coral.
TOWERS = {"NightCity": (8, 1.3, 1.2), "SunsetCoast": (3, 1.6, 0.9), "NeonGrid": (8, 0.7, 1.0),
          "WinterAurora": (4, 1.1, 0.8), "DeepSea": (5, 0.8, 0.7)}


def tower_mesh(theme, seed):
    """Glowing towers on both sides, in front of the skyline, nearest the road."""
    rnd = random.Random(seed)
    count, w, scale = TOWERS[theme]
    v, n, uv, t = [], [], [], []
    step = 30.0 / count
    for i in range(count):
        side = 1 if i % 2 == 0 else -1
        x = -4 + i * step + rnd.uniform(-0.3, 0.3) * step
        h = (rnd.uniform(*SKYLINES[theme][1]) * 1.3 + 2.0) * scale
        box(v, n, uv, t, (round(x, 3), round(h / 2 - 0.5, 3), round(side * (3.0 + w / 2 + rnd.uniform(0, 0.4)), 3)),
            (w, round(h, 3), w), uv_scale=(1, round(h / 8, 3)))
    return {"vertices": v, "normals": n, "uv": uv, "triangles": t}


# ---------------------------------------------------------------- materials and templates

def material(name, shader, **kinds):
    body = {"shader": shader}
    body.update({k: v for k, v in kinds.items() if v})
    with open(os.path.join(ROOT, "materials", name + ".json"), "w") as f:
        json.dump(body, f, indent=2)
        f.write("\n")


def rgba(values, alpha=1.0):
    v = list(values) + [1.0] * (4 - len(values))
    return [round(x, 3) for x in v[:3]] + [round(alpha if len(values) < 4 else v[3], 3)]


def renderer(name, pos, mesh, materials, rot=(0, 0, 0), scale=(1, 1, 1), active=True, order=0):
    mr = {"type": "MeshRenderer", "materials": materials}
    if order:
        mr["sortingOrder"] = order
    node = {"name": name, "active": active,
            "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
            "components": [{"type": "MeshFilter", "mesh": mesh}, mr]}
    return node


def sprite(name, pos, picture, color, scale, order):
    return {"name": name, "transform": {"position": list(pos), "rotation": list(FACING), "scale": list(scale)},
            "components": [{"type": "SpriteRenderer", "sprite": picture, "color": color, "sortingOrder": order}]}


def bubble_fx(colour):
    clips, children = [], []
    for k in range(4):
        z = (-1.2, 0.6, 1.4, -0.4)[k]
        children.append(sprite("Bubble_%d" % k, (3.0 + k * 0.7, 0.2, z), "Scene_Bubble", colour[:3] + [0.0],
                               (0.6 + 0.15 * k,) * 3, 20))
    rise = {"name": "FX_Bubble_Rise", "length": 0.9, "loop": True, "curves": []}
    for k in range(4):
        start = 0.1 * k
        rise["curves"].append({"path": "Bubble_%d" % k, "property": "localPosition.y",
                               "keys": [[0, 0.1], [start, 0.1], [0.9, 2.4 + 0.3 * k]]})
        rise["curves"].append({"path": "Bubble_%d" % k, "property": "color.a",
                               "keys": [[0, 0], [start + 0.05, 0.9], [0.9, 0]]})
    idle = {"name": "FX_Bubble_Idle", "length": 0.1, "loop": True, "curves": [
        {"path": "Bubble_%d" % k, "property": "color.a", "keys": [[0, 0], [0.1, 0]]} for k in range(4)]}
    animator = {"type": "Animator", "defaultState": "Idle",
                "states": [{"name": "Idle", "clip": idle}, {"name": "Bubble", "clip": rise}],
                "parameters": [{"name": "Play", "type": "Bool", "default": False}],
                "transitions": [
                    {"from": "Idle", "to": "Bubble", "duration": 0.05,
                     "conditions": [{"parameter": "Play", "mode": "If"}]},
                    {"from": "Bubble", "to": "Idle", "duration": 0.2,
                     "conditions": [{"parameter": "Play", "mode": "IfNot"}]}]}
    return {"name": "FX_Bubble", "transform": {"position": [0, 0, 0]}, "components": [animator],
            "children": children}


# Fog (start, end) in depth from the camera: the actor stands about 12 in, the road's far end on screen
# about 27, the backdrop at BACKDROP_DEPTH. The fog starts near the actor and thickens up the road.
FOG = {"NightCity": (12.0, 44.0), "SunsetCoast": (14.0, 52.0), "NeonGrid": (13.0, 48.0),
       "WinterAurora": (11.0, 40.0), "DeepSea": (8.0, 36.0)}


def ensure_fog(table):
    changed = False
    for row in table:
        start, end = FOG[THEMES[row["id"]]]
        for s in row["renderSettings"]:
            if (s["fogStartDistance"], s["fogEndDistance"]) != (start, end):
                s["fogStartDistance"], s["fogEndDistance"] = start, end
                changed = True
    return changed


def ensure_tower_entries(table):
    """Every colour set of every scene row names its glowing towers."""
    changed = False
    for row in table:
        theme = THEMES[row["id"]]
        for i, s in enumerate(row["renderSettings"]):
            if not any(c["objName"] == "Tower" for c in s["changeList"]):
                s["changeList"].append({"objName": "Tower", "matList": ["Tower_%s_%d" % (theme, i)], "colorList": []})
                changed = True
    return changed


def build(row):
    sid = row["id"]
    theme = THEMES[sid]
    sets = row["renderSettings"]
    for i, s in enumerate(sets):
        pic = "Backdrop_%s_%d" % (theme, i)
        write_png(pic, 160, 300, portrait(backdrop_pixel(theme, s)))
        material(pic, "Custom_/EnssionCutOut", floats={"_AlphaScale": 1.0, "_Cutoff": 0.01},
                 colors={"_Color": [1, 1, 1, 1], "_EmissionColor": [0.55, 0.55, 0.55, 1]},
                 textures={"_MainTex": pic, "_EmissionTex": pic})
        road = next(c for c in s["changeList"] if c["objName"] == "Road")["colorList"]
        material("Tower_%s_%d" % (theme, i), "Custom_/EnssionCutOut", floats={"_AlphaScale": 1.0, "_Cutoff": 0.01},
                 colors={"_Color": rgba([c * 1.3 for c in road[0:3]]), "_EmissionColor": rgba(road[4:7])},
                 textures={"_MainTex": "Tower_Windows", "_EmissionTex": "Tower_Windows_Glow"})
    first = sets[0]["changeList"]
    colour = {c["objName"]: c["colorList"] for c in first}
    material("Road_%s" % theme, "Custom/Unlit/Color", floats={"_Snow": 0.0},
             colors={"_Color": rgba(colour["Road"][0:4]), "_SnowColor": rgba(colour["Road"][4:8])})
    material("Road_Light_%s" % theme, "Custom/Unlit/Transparent", floats={"_AlphaScale": 0.25},
             colors={"_Color": rgba(colour["Road"][4:8])})
    material("Builiding_%s" % theme, "Custom/Unlit/Color", floats={"_Snow": 0.0},
             colors={"_Color": rgba(colour["Building_L"][0:4]), "_SnowColor": rgba(colour["Building_L"][4:8])})

    seed = sid * 7
    back = BACKDROP_DEPTH
    orb_at, orb_size = ORBS[theme]
    # The backdrop and the sky sprites are drawn first (negative orders) so that the glowing towers,
    # blended as they are, still cover them.
    children = [
        renderer("Backdrop", camera_point(0.0, 0.5, back + 0.5), {"primitive": "Quad", "width": 16, "height": 30}, [],
                 rot=FACING, active=False, order=-10),
        renderer("Backdrop_1", camera_point(0.0, 0.5, back), {"primitive": "Quad", "width": 16, "height": 30}, [],
                 rot=FACING, order=-9),
        renderer("Road", (0, 0, 0), road_mesh(), ["Road_%s" % theme, "Road_Light_%s" % theme]),
        renderer("Building_L", (0, 0, 0), mesh_of(skyline_boxes(theme, seed + 1, 3.4, 1)), ["Builiding_%s" % theme]),
        renderer("Building_R", (0, 0, 0), mesh_of(skyline_boxes(theme, seed + 2, 3.4, -1)), ["Builiding_%s" % theme]),
        renderer("Building_Far", (0, 0, 0), mesh_of(far_boxes(theme, seed + 3)), ["Builiding_%s" % theme]),
        renderer("Tower", (0, 0, 0), tower_mesh(theme, seed + 4), ["Tower_%s_0" % theme]),
        sprite("Orb", camera_point(orb_at[0], orb_at[1], back - 1.0), "Scene_Orb", colour["Orb"], (orb_size,) * 3, -3),
        sprite("Horizon", camera_point(0.0, HORIZON_SY, back - 1.5), "Scene_Horizon", colour["Horizon"], (6, 6, 1), -2),
        sprite("Sparkles", camera_point(0.0, 3.0, back - 2.0), "Scene_Sparkles", colour["Sparkles"], (10, 14, 1), -1),
        bubble_fx(colour["Sparkles"]),
        music_line(theme),
    ]
    tpl = {"name": str(sid), "components": [{"type": "MoonSenceEntity"}], "children": children}
    with open(os.path.join(ROOT, "templates", "%d.json" % sid), "w") as f:
        json.dump(tpl, f, separators=(",", ":"))
        f.write("\n")


def main():
    path = os.path.join(ROOT, "tables", "ScenesTable.json")
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    towers = ensure_tower_entries(table)
    if ensure_fog(table) or towers:
        with open(path, "w", encoding="utf-8") as f:
            json.dump(table, f, indent=2, ensure_ascii=False)
            f.write("\n")
    write_shared_pictures()
    for row in table:
        build(row)


if __name__ == "__main__":
    main()
