#!/usr/bin/env python3
"""Writes one actor template per skin of assets/tables/actor.json (assets/templates/<id>.json) and the skin icon
atlas assets/atlases/ActorSpriteAtlas.json/.png (one 128x128 icon per skin, named by the id).

Every skin is a little character built on a ball of radius about 0.28: its own body shape and colours, a face, and
details that grow with its grade (a plain pebble for the free skin, simple touches for B, richer outfits for A, striking
ones for S; the holiday skins dress for their holiday). Parts are the engine's mesh primitives plus cones written out
as vertex lists, lit by the shader "Custom/Actor/Lit".

Each icon is a picture of its model: a small rasteriser below walks the template it has just written, with the
engine's primitive meshes and transforms, and draws it from the store preview's side with the shader's light
(worked out per vertex). Screen positions are snapped to 1/256 of a pixel and colours to bytes, so running the tool
again writes the same bytes.

Layout the game relies on:
  <id>            ActorEntity, Animator (state "Idle" breathes Model/Body)
    Model         first child: skins 10012 and 10013 get their facing corrected on it (turned half round and raised
                  0.2), so their faces are built looking the other way; the skin pickup measures the bounds of its
                  first child (Body)
      Body        the ball
      ...         face and details
    Effect        the trail particles (started by the run, hidden by the store preview)"""
import json
import math
import os
import struct
import zlib
from templatekit import node, write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
R = 0.28
SHADER = "Custom/Actor/Lit"
TURNED = (10012, 10013)  # the game turns these half round about y

BLACK = [0.06, 0.05, 0.08]
WHITE = [1.0, 1.0, 1.0]
GOLD = [1.0, 0.78, 0.22]


# ---------------------------------------------------------------- meshes

def sphere(r, seg=24, rings=16):
    return {"primitive": "Sphere", "radius": r, "segments": seg, "rings": rings}


def box(x, y, z):
    return {"primitive": "Box", "size": [x, y, z]}


def cyl(r, h, seg=20):
    return {"primitive": "Cylinder", "radius": r, "height": h, "segments": seg}


def ring(inner, outer, h=0.02, seg=32):
    return {"primitive": "Ring", "innerRadius": inner, "outerRadius": outer, "height": h, "segments": seg}


def cone(r, h, seg=16):
    """A cone standing on the xz plane, its base centred at the origin and its tip at y = h."""
    verts, norms, tris = [], [], []
    slope = r / h
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        c, s = math.cos(a), math.sin(a)
        n = [c, slope, s]
        ln = math.sqrt(c * c + slope * slope + s * s)
        n = [v / ln for v in n]
        verts += [[c * r, 0.0, s * r], [0.0, h, 0.0]]
        norms += [n, n]
    for i in range(seg):
        a, tip, b = 2 * i, 2 * i + 1, 2 * i + 2
        tris += [a, b, tip]
    centre = len(verts)
    verts.append([0.0, 0.0, 0.0])
    norms.append([0.0, -1.0, 0.0])
    first = len(verts)
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        verts.append([math.cos(a) * r, 0.0, math.sin(a) * r])
        norms.append([0.0, -1.0, 0.0])
    for i in range(seg):
        tris += [centre, first + i + 1, first + i]
    q = lambda v: [round(x, 5) for x in v]
    return {"name": "Cone", "vertices": [q(v) for v in verts], "normals": [q(n) for n in norms], "triangles": tris}


def build_mesh(desc):
    """(positions, normals, triangles) of a mesh description, as the engine builds it."""
    if "vertices" in desc:
        return desc["vertices"], desc["normals"], desc["triangles"]
    kind = desc["primitive"]
    P, N, T = [], [], []

    def add(p, n):
        P.append(p)
        N.append(n)
        return len(P) - 1

    def annulus(inner, outer, y, facing, seg):
        n = [0.0, facing, 0.0]
        centre = add([0.0, y, 0.0], n) if inner <= 0 else 0
        first = len(P)
        for i in range(seg + 1):
            a = 2 * math.pi * i / seg
            c, s = math.cos(a), math.sin(a)
            add([c * outer, y, s * outer], n)
            if inner > 0:
                add([c * inner, y, s * inner], n)
        for i in range(seg):
            if inner <= 0:
                T.extend([centre, first + i, first + i + 1])
            else:
                o0 = first + 2 * i
                T.extend([o0, o0 + 2, o0 + 3, o0, o0 + 3, o0 + 1])

    def wall(r, y0, y1, facing, seg):
        first = len(P)
        for i in range(seg + 1):
            a = 2 * math.pi * i / seg
            c, s = math.cos(a), math.sin(a)
            n = [c * facing, 0.0, s * facing]
            add([c * r, y0, s * r], n)
            add([c * r, y1, s * r], n)
        for i in range(seg):
            a = first + 2 * i
            T.extend([a, a + 2, a + 3, a, a + 3, a + 1])

    if kind == "Sphere":
        r, lon, lat = desc["radius"], max(3, desc["segments"]), max(2, desc["rings"])
        for j in range(lat + 1):
            theta = math.pi * j / lat
            y, rr = -math.cos(theta), math.sin(theta)
            for i in range(lon + 1):
                phi = 2 * math.pi * i / lon
                n = [rr * math.cos(phi), y, rr * math.sin(phi)]
                if j == 0 or j == lat:
                    n = [0.0, y, 0.0]
                add([v * r for v in n], n)
        row = lon + 1
        for j in range(lat):
            for i in range(lon):
                a, c = j * row + i, (j + 1) * row + i
                if j > 0:
                    T.extend([a, a + 1, c + 1])
                if j < lat - 1:
                    T.extend([a, c + 1, c])
    elif kind == "Box":
        h = [v * 0.5 for v in desc["size"]]
        for n in ([1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]):
            u = [1, 0, 0] if abs(n[1]) > 0.5 else [0, 1, 0]
            v = [n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]]
            q = []
            for cx, cy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                q.append(add([(n[k] + u[k] * cx + v[k] * cy) * h[k] for k in range(3)], [float(x) for x in n]))
            T.extend([q[0], q[1], q[2], q[0], q[2], q[3]])
    elif kind == "Cylinder":
        r, hh, seg = desc["radius"], desc["height"] * 0.5, max(3, desc["segments"])
        wall(r, -hh, hh, 1.0, seg)
        annulus(0.0, r, hh, 1.0, seg)
        annulus(0.0, r, -hh, -1.0, seg)
    elif kind == "Ring":
        outer, seg = desc["outerRadius"], max(3, desc["segments"])
        inner = min(max(desc["innerRadius"], 0.0), outer)
        hh = desc["height"] * 0.5
        annulus(max(inner, 1e-6), outer, hh, 1.0, seg)
        annulus(max(inner, 1e-6), outer, -hh, -1.0, seg)
        wall(outer, -hh, hh, 1.0, seg)
        if inner > 0:
            wall(inner, -hh, hh, -1.0, seg)
    else:
        raise ValueError(kind)
    return P, N, T


# ---------------------------------------------------------------- parts

class Skin:
    """Collects the parts of one skin; `front` is the side the face looks to (-x, or +x for the turned skins)."""

    def __init__(self, sid):
        self.sid = sid
        self.front = 1.0 if sid in TURNED else -1.0
        self.names = set()

    def mat(self, name, color, gloss=0.0, glow=0.0):
        m = {"shader": SHADER, "name": "Actor_%d_%s" % (self.sid, name), "colors": {"_Color": list(color) + [1.0]}}
        floats = {}
        if gloss:
            floats["_Gloss"] = gloss
        if glow:
            floats["_Glow"] = glow
        if floats:
            m["floats"] = floats
        return m

    def part(self, name, mesh, color, pos=None, rot=None, scale=None, gloss=0.0, glow=0.0, children=None):
        assert name not in self.names, name
        self.names.add(name)
        return node(name, [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "material": self.mat(name, color, gloss, glow)}],
                    children, pos=[round(v, 4) for v in pos] if pos else None, rot=rot, scale=scale)

    def at(self, depth, y, z):
        """A point on the face side: depth along the facing axis, then up and across."""
        return [self.front * depth, y, z]

    def face_rot(self, extra=0.0):
        """Turns a part whose flat side is +y so that it faces the front."""
        return [0, 0, -90 * self.front + extra]

    def eyes(self, y=0.05, apart=0.1, size=0.06, white=WHITE, pupil=BLACK, depth=None, glow=0.0, shine=True,
             squash=0.5):
        depth = R * 0.9 if depth is None else depth
        out = []
        for side, z in (("L", apart), ("R", -apart)):
            kids = [self.part("Pupil" + side, sphere(size * 0.55, 14, 10), pupil,
                              pos=[self.front * size * 0.45, -size * 0.05, 0], glow=glow, gloss=0.6)]
            if shine:
                kids.append(self.part("Glint" + side, sphere(size * 0.18, 8, 6), WHITE,
                                      pos=[self.front * size * 0.85, size * 0.22, size * 0.15], glow=1.0))
            out.append(self.part("Eye" + side, sphere(size, 16, 12), white, pos=self.at(depth, y, z),
                                 scale=[squash, 1, 1], children=kids, glow=glow * 0.5))
        return out

    def cheeks(self, color, y=-0.04, apart=0.16):
        return [self.part("Cheek" + s, sphere(0.035, 10, 8), color, pos=self.at(R * 0.82, y, z), scale=[0.4, 0.7, 1],
                          glow=0.3) for s, z in (("L", apart), ("R", -apart))]

    def smile(self, color, y=-0.08, width=0.08):
        return [self.part("Mouth", ring(width * 0.7, width, 0.012, 20), color, pos=self.at(R * 0.93, y, 0),
                          rot=self.face_rot(), scale=[1, 1, 0.6])]


def pebble(s):
    body = s.part("Body", sphere(R, 20, 12), [0.58, 0.55, 0.52], scale=[1.05, 0.82, 1.0])
    return body, s.eyes(y=0.02, apart=0.09, size=0.045, shine=False) + [
        s.part("Moss", sphere(0.08, 12, 8), [0.36, 0.52, 0.30], pos=[0.02, R * 0.74, 0.06], scale=[1.3, 0.35, 1.0]),
        s.part("Chip", sphere(0.05, 8, 6), [0.44, 0.42, 0.40], pos=s.at(0.1, -0.12, -0.18))]


def bubble(s):
    body = s.part("Body", sphere(R), [0.52, 0.82, 1.0], gloss=0.9)
    return body, s.eyes(y=0.04, size=0.065) + s.smile([0.15, 0.35, 0.6]) + [
        s.part("Shine", sphere(0.06, 12, 8), WHITE, pos=s.at(0.14, 0.16, 0.14), glow=1.0),
        s.part("Buddy0", sphere(0.07, 14, 10), [0.7, 0.92, 1.0], pos=[0.05, 0.22, 0.3], gloss=0.9),
        s.part("Buddy1", sphere(0.045, 12, 8), [0.8, 0.95, 1.0], pos=[0.1, 0.36, 0.22], gloss=0.9)]


def marble(s):
    body = s.part("Body", sphere(R), [0.95, 0.95, 0.98], gloss=0.8)
    return body, s.eyes(y=0.06, size=0.055) + [
        s.part("Swirl0", ring(R - 0.004, R + 0.012, 0.05, 40), [0.2, 0.45, 0.95], rot=[30, 0, 70]),
        s.part("Swirl1", ring(R - 0.004, R + 0.01, 0.03, 40), [0.95, 0.3, 0.35], rot=[-35, 0, 110])]


def ember(s):
    body = s.part("Body", sphere(R), [0.95, 0.32, 0.08], gloss=0.3)
    flames = [s.part("Flame%d" % i, cone(r, h), c, pos=[x, R * 0.72, z], rot=[zr, 0, xr], glow=0.6)
              for i, (x, z, r, h, c, xr, zr) in enumerate([
                  (0.0, 0.0, 0.1, 0.3, [1.0, 0.55, 0.05], 0, 0),
                  (0.06, 0.08, 0.07, 0.2, [1.0, 0.85, 0.2], -20, 20),
                  (0.06, -0.08, 0.07, 0.2, [1.0, 0.85, 0.2], -20, -20)])]
    brows = [s.part("Brow" + n, box(0.02, 0.025, 0.09), BLACK, pos=s.at(R * 0.93, 0.13, z), rot=[a, 0, 0])
             for n, z, a in (("L", 0.1, 20), ("R", -0.1, -20))]
    return body, s.eyes(y=0.04, size=0.055) + brows + flames


def tide(s):
    body = s.part("Body", sphere(R), [0.08, 0.45, 0.78], gloss=0.5)
    foam = [s.part("Wave", ring(R * 0.9, R + 0.03, 0.05, 40), [0.9, 0.97, 1.0], pos=[0, -0.1, 0], gloss=0.4)] + [
        s.part("Crest%d" % i, cone(0.035, 0.07, 8), [0.9, 0.97, 1.0],
               pos=[math.cos(a) * (R + 0.01), -0.08, math.sin(a) * (R + 0.01)])
        for i, a in enumerate([k * 2 * math.pi / 10 for k in range(10)])]
    hat = s.part("SailorHat", cyl(0.13, 0.07, 20), WHITE, pos=[0, R * 0.9, 0], children=[
        s.part("HatBand", ring(0.13, 0.135, 0.03, 20), [0.1, 0.2, 0.5], pos=[0, -0.015, 0])])
    return body, s.eyes(y=0.08, size=0.055) + s.smile([0.05, 0.15, 0.3], y=-0.02) + foam + [hat]


def comet(s):
    body = s.part("Body", sphere(R), [0.75, 0.88, 1.0], gloss=0.6)
    tail = [s.part("Tail%d" % i, sphere(0.2 - 0.035 * i, 16, 12), c,
                   pos=[-s.front * (0.2 + 0.12 * i), 0.12 + 0.08 * i, -0.1 - 0.09 * i], glow=0.35 + 0.12 * i)
            for i, c in enumerate([[0.55, 0.75, 1.0], [0.45, 0.62, 1.0], [0.6, 0.5, 1.0], [0.8, 0.55, 1.0]])]
    star = s.part("Star", cone(0.06, 0.03, 5), GOLD, pos=s.at(R * 0.95, 0.17, 0), rot=s.face_rot(), glow=0.6)
    return body, tail + s.eyes(y=0.04, size=0.06) + s.cheeks([1.0, 0.6, 0.8]) + [star]


def prism(s):
    body = s.part("Body", sphere(R, 6, 4), [0.72, 0.35, 0.95], gloss=1.0)
    spikes = [s.part("Crystal%d" % i, box(w, h, w), c, pos=[x, R * 0.7 + h * 0.3, z], rot=[rx, 45, rz], gloss=1.0,
                     glow=0.25)
              for i, (x, z, w, h, c, rx, rz) in enumerate([
                  (0.0, 0.0, 0.1, 0.3, [0.4, 1.0, 0.92], 0, 0),
                  (0.05, 0.1, 0.07, 0.2, [0.9, 0.6, 1.0], 25, 0),
                  (0.05, -0.1, 0.07, 0.2, [0.6, 0.8, 1.0], -25, 0)])]
    return body, s.eyes(y=0.03, size=0.06, depth=R * 0.8) + spikes


def clover(s):
    body = s.part("Body", sphere(R), [0.3, 0.78, 0.34], gloss=0.3)
    leaves = [s.part("Leaf%d" % i, sphere(0.08, 12, 8), [0.15, 0.6, 0.2], pos=[x, R + 0.1, z], scale=[1, 0.35, 1])
              for i, (x, z) in enumerate([(0.07, 0.0), (-0.07, 0.0), (0.0, 0.07), (0.0, -0.07)])]
    coins = [s.part("Coin%d" % i, cyl(0.06, 0.015, 20), GOLD, pos=p, rot=[0, 0, 90], gloss=0.9)
             for i, p in enumerate([[-s.front * 0.05, -0.2, 0.26], [-s.front * 0.05, -0.2, -0.26]])]
    return body, s.eyes(y=0.05, size=0.055) + s.smile([0.05, 0.25, 0.1]) + leaves + coins + [
        s.part("Stem", cyl(0.015, 0.14, 6), [0.1, 0.45, 0.12], pos=[0, R + 0.03, 0])]


def disco(s):
    body = s.part("Body", sphere(R, 16, 10), [0.78, 0.8, 0.86], gloss=1.0)
    tiles = []
    for band, lat in enumerate([-0.45, 0.0, 0.45]):
        for k in range(10):
            a = 2 * math.pi * (k + 0.5 * band) / 10
            y = math.sin(lat) * R * 1.01
            rr = math.cos(lat) * R * 1.01
            col = [[1.0, 0.4, 0.85], [0.4, 0.9, 1.0], [1.0, 0.9, 0.4]][(k + band) % 3]
            tiles.append(s.part("Tile%d_%d" % (band, k), box(0.06, 0.06, 0.012), col,
                                pos=[math.cos(a) * rr, y, math.sin(a) * rr],
                                rot=[math.degrees(-lat) if False else 0, 90 - math.degrees(a), 0], gloss=1.0, glow=0.3))
    shades = [s.part("Shade" + n, box(0.03, 0.08, 0.12), [0.1, 0.05, 0.15], pos=s.at(R * 0.92, 0.05, z), gloss=1.0)
              for n, z in (("L", 0.09), ("R", -0.09))]
    return body, tiles + shades + [s.part("Bridge", box(0.02, 0.02, 0.08), [0.1, 0.05, 0.15], pos=s.at(R * 0.96, 0.06, 0))]


def galaxy(s):
    body = s.part("Body", sphere(R), [0.18, 0.08, 0.42], gloss=0.6)
    sparkles = [s.part("Spark%d" % i, sphere(0.018, 6, 4), c, pos=p, glow=1.0)
                for i, (p, c) in enumerate([
                    (s.at(R * 0.97, 0.18, 0.12), WHITE), (s.at(R * 0.8, -0.15, -0.15), [0.8, 0.9, 1.0]),
                    ([0.1, 0.2, 0.2], [1.0, 0.9, 0.6]), ([0.12, -0.05, -0.25], WHITE), ([-0.2, 0.1, -0.17], WHITE)])]
    return body, s.eyes(y=0.03, size=0.06, white=[0.75, 0.95, 1.0], pupil=[0.2, 0.9, 1.0], glow=0.8) + sparkles + [
        s.part("Orbit", ring(R + 0.07, R + 0.12, 0.012, 48), [0.95, 0.8, 1.0], rot=[25, 0, 12], glow=0.5),
        s.part("Moon0", sphere(0.06, 12, 8), [0.95, 0.85, 0.6], pos=[0.05, 0.09, R + 0.1], glow=0.3),
        s.part("Moon1", sphere(0.04, 10, 8), [0.6, 0.9, 1.0], pos=[-0.1, -0.06, -R - 0.1], glow=0.4),
        s.part("Crown", cone(0.08, 0.12, 5), GOLD, pos=[0, R * 0.92, 0], gloss=1.0, glow=0.2)]


def record(s):
    body = s.part("Body", sphere(R), [0.08, 0.08, 0.1], gloss=1.0)
    grooves = [s.part("Groove%d" % i, ring(r0, r0 + 0.01, 0.008, 40), [0.3, 0.3, 0.34], pos=s.at(R * 0.6, 0, 0),
                      rot=s.face_rot(), gloss=1.0) for i, r0 in enumerate([0.17, 0.2, 0.23])]
    phones = [s.part("Band", ring(R + 0.02, R + 0.055, 0.05, 40), GOLD, rot=[0, 0, 90], gloss=1.0),
              s.part("CupL", cyl(0.09, 0.07, 20), GOLD, pos=[0, 0.02, R + 0.03], rot=[90, 0, 0], gloss=1.0),
              s.part("CupR", cyl(0.09, 0.07, 20), GOLD, pos=[0, 0.02, -R - 0.03], rot=[90, 0, 0], gloss=1.0)]
    label = s.part("Label", cyl(0.11, 0.02, 28), GOLD, pos=s.at(R * 0.97, -0.02, 0), rot=s.face_rot(), glow=0.2)
    return body, grooves + [label] + phones + s.eyes(y=0.07, apart=0.06, size=0.045, depth=R * 1.0)


def fox(s):
    orange, cream = [1.0, 0.5, 0.14], [1.0, 0.96, 0.9]
    body = s.part("Body", sphere(R), orange, gloss=0.2)
    ears = [s.part("Ear" + n, cone(0.08, 0.19, 12), orange, pos=[0, R * 0.78, z], rot=[a, 0, 0], children=[
        s.part("EarIn" + n, cone(0.045, 0.12, 10), [0.25, 0.12, 0.08], pos=[s.front * 0.03, 0.01, 0])])
        for n, z, a in (("L", 0.13, 18), ("R", -0.13, -18))]
    tail = s.part("Tail", sphere(0.12, 16, 12), orange, pos=[-s.front * 0.28, 0.02, -0.12], scale=[1.8, 0.8, 0.8],
                  rot=[0, 30 * s.front, 25], children=[
                      s.part("TailTip", sphere(0.06, 12, 8), cream, pos=[-s.front * 0.1, 0.01, 0])])
    return body, [s.part("Muzzle", sphere(0.14, 16, 12), cream, pos=s.at(R * 0.68, -0.08, 0), scale=[0.8, 0.7, 1.1]),
                  s.part("Nose", sphere(0.035, 10, 8), BLACK, pos=s.at(R * 0.68 + 0.12, -0.04, 0), gloss=0.8)] + \
        s.eyes(y=0.07, apart=0.09, size=0.045) + ears + [tail]


def owl(s):
    brown, tan = [0.42, 0.28, 0.18], [0.85, 0.7, 0.5]
    body = s.part("Body", sphere(R), brown, scale=[1.0, 1.08, 1.0], gloss=0.2)
    discs = [s.part("Disc" + n, cyl(0.1, 0.02, 24), tan, pos=s.at(R * 0.86, 0.08, z), rot=s.face_rot()) for n, z in
             (("L", 0.1), ("R", -0.1))]
    tufts = [s.part("Tuft" + n, cone(0.05, 0.14, 10), [0.3, 0.2, 0.12], pos=[0, R * 0.9, z], rot=[a, 0, 0])
             for n, z, a in (("L", 0.14, 28), ("R", -0.14, -28))]
    wings = [s.part("Wing" + n, sphere(0.12, 14, 10), [0.32, 0.2, 0.12], pos=[0, -0.04, z], scale=[0.9, 1.4, 0.35])
             for n, z in (("L", R * 0.95), ("R", -R * 0.95))]
    crown = s.part("Crown", ring(0.09, 0.11, 0.06, 24), GOLD, pos=[0, R * 1.0, 0], gloss=1.0, children=[
        s.part("CrownGem", sphere(0.025, 8, 6), [0.9, 0.2, 0.5], pos=[s.front * 0.1, 0.03, 0], glow=0.6)])
    return body, discs + s.eyes(y=0.08, apart=0.1, size=0.07, white=[1.0, 0.85, 0.2], glow=0.3, depth=R * 0.9) + [
        s.part("Beak", cone(0.04, 0.09, 8), [1.0, 0.55, 0.1], pos=s.at(R * 0.93, -0.02, 0),
               rot=[0, 0, 90 * s.front + 180 if s.front > 0 else -90], scale=[1, 1, 0.8])] + tufts + wings + [
        s.part("Belly", sphere(0.16, 16, 12), tan, pos=s.at(R * 0.5, -0.12, 0), scale=[0.7, 0.9, 1.0])] + [crown]


def snowman(s):
    red = [0.88, 0.12, 0.14]
    body = s.part("Body", sphere(R), WHITE, gloss=0.3)
    head_y = R + 0.13
    coal = [s.part("Button%d" % i, sphere(0.025, 8, 6), BLACK, pos=s.at(R * 0.97, y, 0)) for i, y in
            enumerate([-0.02, -0.12])]
    hat = s.part("HatBrim", cyl(0.15, 0.04, 24), WHITE, pos=[0, head_y + 0.14, 0], rot=[0, 0, 8 * s.front], children=[
        s.part("Hat", cone(0.13, 0.28, 20), red, pos=[0, 0.01, 0], rot=[0, 0, -22 * s.front], children=[
            s.part("Pompom", sphere(0.045, 12, 8), WHITE, pos=[0, 0.28, 0])])])
    head = s.part("Head", sphere(0.17, 20, 14), WHITE, pos=[0, head_y, 0], gloss=0.3)
    face = [s.part("Coal" + n, sphere(0.022, 8, 6), BLACK, pos=s.at(0.15, head_y + 0.04, z)) for n, z in
            (("L", 0.055), ("R", -0.055))]
    nose = s.part("Carrot", cone(0.03, 0.13, 10), [1.0, 0.5, 0.08], pos=s.at(0.15, head_y - 0.01, 0),
                  rot=[0, 0, -90 if s.front < 0 else 90], gloss=0.3)
    scarf = s.part("Scarf", ring(0.08, 0.2, 0.07, 28), red, pos=[0, R + 0.0, 0], children=[
        s.part("ScarfEnd", box(0.05, 0.16, 0.07), [0.1, 0.55, 0.25], pos=[s.front * 0.14, -0.08, 0.08], rot=[10, 0, 0])])
    mittens = [s.part("Mitten" + n, sphere(0.055, 10, 8), [0.1, 0.55, 0.25], pos=[s.front * 0.05, 0.02, z])
               for n, z in (("L", R + 0.03), ("R", -R - 0.03))]
    return body, coal + [head] + face + [nose, scarf, hat] + mittens


def pumpkin(s):
    orange = [1.0, 0.5, 0.05]
    body = s.part("Body", sphere(R), orange, scale=[1.08, 0.88, 1.08], gloss=0.3)
    ribs = [s.part("Rib%d" % i, sphere(0.16, 14, 10), [0.92, 0.42, 0.03], pos=[math.cos(a) * 0.16, 0, math.sin(a) * 0.16],
                   scale=[0.8, 1.45, 0.8]) for i, a in enumerate([k * 2 * math.pi / 6 + 0.5 for k in range(6)])]
    carve = [s.part("Carve" + n, cone(0.055, 0.07, 3), [1.0, 0.92, 0.35], pos=s.at(R * 0.99, 0.06, z), rot=s.face_rot(),
                    glow=1.0) for n, z in (("L", 0.1), ("R", -0.1))]
    grin = s.part("Grin", box(0.02, 0.04, 0.2), [1.0, 0.85, 0.3], pos=s.at(R * 1.0, -0.09, 0), glow=1.0)
    hat = s.part("WitchBrim", cyl(0.22, 0.02, 28), [0.12, 0.06, 0.18], pos=[0, R * 0.95, 0], rot=[0, 0, 10 * s.front],
                 children=[s.part("WitchHat", cone(0.12, 0.34, 20), [0.16, 0.08, 0.24], pos=[0, 0.01, 0],
                                  rot=[0, 0, -18 * s.front], children=[
                                      s.part("HatBuckle", ring(0.1, 0.118, 0.05, 20), [0.7, 0.3, 1.0], pos=[0, 0.05, 0],
                                             glow=0.4)])])
    return body, ribs + carve + [grin, s.part("Stem", cyl(0.035, 0.1, 8), [0.2, 0.45, 0.1], pos=[0, R * 0.85, 0]), hat]


def aurora(s):
    body = s.part("Body", sphere(R), [0.25, 0.9, 0.72], gloss=0.7)
    veils = [s.part("Veil%d" % i, ring(R + 0.03 + 0.045 * i, R + 0.055 + 0.045 * i, 0.01, 48), c,
                    rot=[15 + 28 * i, 20 * i, -10 + 10 * i], glow=0.7)
             for i, c in enumerate([[0.4, 1.0, 0.7], [0.5, 0.7, 1.0], [0.8, 0.5, 1.0]])]
    crystals = [s.part("Ice%d" % i, cone(0.035, h, 4), [0.8, 0.97, 1.0], pos=[x, R * 0.85, z], rot=[zr, 0, xr],
                       gloss=1.0, glow=0.35)
                for i, (x, z, h, xr, zr) in enumerate([
                    (0.0, 0.0, 0.2, 0, 0), (0.0, 0.09, 0.14, 0, 25), (0.0, -0.09, 0.14, 0, -25),
                    (0.07, 0.05, 0.1, -20, 15), (0.07, -0.05, 0.1, -20, -15)])]
    return body, s.eyes(y=0.04, size=0.06, white=[0.9, 1.0, 1.0], pupil=[0.1, 0.35, 0.5]) + \
        s.cheeks([0.75, 0.55, 1.0]) + veils + crystals


LOOKS = {  # id: (builder, trail colour)
    10001: (pebble, [0.8, 0.8, 0.8]),
    10002: (bubble, [0.7, 0.95, 1.0]),
    10003: (marble, [0.6, 0.75, 1.0]),
    10004: (ember, [1.0, 0.6, 0.1]),
    10005: (tide, [0.4, 0.8, 1.0]),
    10006: (comet, [0.6, 0.8, 1.0]),
    10007: (prism, [1.0, 0.6, 1.0]),
    10008: (clover, [0.5, 1.0, 0.5]),
    10009: (disco, [1.0, 0.9, 0.4]),
    10010: (galaxy, [0.6, 0.4, 1.0]),
    10011: (record, [1.0, 0.85, 0.3]),
    10012: (fox, [1.0, 0.7, 0.3]),
    10013: (owl, [0.8, 0.7, 0.5]),
    10014: (snowman, [0.85, 0.95, 1.0]),
    10015: (pumpkin, [1.0, 0.75, 0.2]),
    10016: (aurora, [0.4, 1.0, 0.8]),
}


def trail(color):
    return node("Effect", [
        {"type": "ParticleSystem", "duration": 1.0, "loop": True, "playOnAwake": False,
         "startLifetime": 0.5, "startSpeed": 0.3, "startSize": 0.12, "startColor": color + [0.8],
         "gravityModifier": 0.0, "simulationSpace": "World", "maxParticles": 40, "seed": 7,
         "emission": {"rateOverTime": 24},
         "shape": {"shape": "Sphere", "radius": R * 0.6},
         "colorOverLifetime": {"mode": "Gradient", "colorKeys": [[0.0, "#FFFFFF"], [1.0, "#FFFFFF"]],
                               "alphaKeys": [[0.0, 1.0], [1.0, 0.0]]},
         "sizeOverLifetime": {"curve": [[0, 1.0], [1, 0.2]]}},
        {"type": "ParticleSystemRenderer",
         "material": {"shader": "Particles/Additive", "name": "ActorTrail",
                      "colors": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}}},
    ])


def idle(scale):
    """The body breathes about its own shape: the keys are its template scale, squashed and widened a little."""
    sx, sy, sz = scale
    k = lambda base, f: [[0, base], [0.6, round(base * f, 4)], [1.2, base]]
    return {"name": "Idle", "length": 1.2, "loop": True, "curves": [
        {"path": "Model/Body", "property": "localScale.y", "keys": k(sy, 0.94)},
        {"path": "Model/Body", "property": "localScale.x", "keys": k(sx, 1.03)},
        {"path": "Model/Body", "property": "localScale.z", "keys": k(sz, 1.03)},
    ]}


def template(sid):
    builder, trail_color = LOOKS[sid]
    s = Skin(sid)
    body, details = builder(s)
    clip = idle(body.get("transform", {}).get("scale", [1, 1, 1]))
    model = node("Model", None, [body] + details)
    return node(str(sid), [
        {"type": "ActorEntity"},
        {"type": "Animator", "defaultState": "Idle", "clips": [clip], "states": [{"name": "Idle", "clip": "Idle"}]},
    ], [model, trail(trail_color)])


# ---------------------------------------------------------------- the icon rasteriser

CELL = 128
SS = 2  # samples per pixel along each axis
LIGHT = (-0.55, 0.70, 0.45)
VIEW = (-1.0, 0.45, 0.0)
OUTLINE = (0.05, 0.04, 0.10)


def norm(v):
    ln = math.sqrt(sum(x * x for x in v)) or 1.0
    return [x / ln for x in v]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def trs(pos, rot, scale):
    """The engine's local matrix: translation, rotation from Euler degrees (glm's order), scale."""
    ex, ey, ez = (math.radians(v) * 0.5 for v in rot)
    cx, cy, cz, sx, sy, sz = math.cos(ex), math.cos(ey), math.cos(ez), math.sin(ex), math.sin(ey), math.sin(ez)
    w = cx * cy * cz + sx * sy * sz
    x = sx * cy * cz - cx * sy * sz
    y = cx * sy * cz + sx * cy * sz
    z = cx * cy * sz - sx * sy * cz
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)],
         [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)],
         [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)]]
    return [[r[i][0] * scale[0], r[i][1] * scale[1], r[i][2] * scale[2], pos[i]] for i in range(3)] + [[0, 0, 0, 1]]


def collect(n, parent, out):
    t = n.get("transform", {})
    m = mat_mul(parent, trs(t.get("position", [0, 0, 0]), t.get("rotation", [0, 0, 0]), t.get("scale", [1, 1, 1])))
    comps = {c["type"]: c for c in n.get("components", [])}
    if "MeshFilter" in comps and "MeshRenderer" in comps:
        out.append((m, comps["MeshFilter"]["mesh"], comps["MeshRenderer"]["material"]))
    for c in n.get("children", []):
        collect(c, m, out)


def shade(color, gloss, glow, n):
    n = norm(n)
    l, v = norm(LIGHT), norm(VIEW)
    h = norm([l[i] + v[i] for i in range(3)])
    ambient = 0.40 + 0.14 * n[1]
    diffuse = 0.66 * max(sum(n[i] * l[i] for i in range(3)), 0.0)
    rim = 0.30 * (1.0 - max(sum(n[i] * v[i] for i in range(3)), 0.0)) ** 3
    spec = gloss * max(sum(n[i] * h[i] for i in range(3)), 0.0) ** 24
    lit = [color[i] * (ambient + diffuse) + spec + rim * (color[i] * 0.5 + 0.5) for i in range(3)]
    return [lit[i] + (color[i] - lit[i]) * min(max(glow, 0.0), 1.0) for i in range(3)]


def icon_pixels(tpl, sid):
    """A CELL x CELL RGBA icon of the template, rows from the top, drawn from the store preview's side."""
    root = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
    items = []
    model = tpl["children"][0]
    if sid in TURNED:
        model = dict(model, transform={"position": [0, 0.2, 0], "rotation": [0, 180, 0]})
    collect(model, root, items)
    # The view: from -x and a little above, looking along (3, -0.6, 0); screen right is world -z.
    fwd = norm([3.0, -0.6, 0.0])
    right = [0.0, 0.0, -1.0]
    up = [fwd[1] * right[2] - fwd[2] * right[1], fwd[2] * right[0] - fwd[0] * right[2], fwd[0] * right[1] - fwd[1] * right[0]]
    tris = []
    for m, desc, material in items:
        P, N, T = build_mesh(desc)
        color = material["colors"]["_Color"][:3]
        floats = material.get("floats", {})
        verts = []
        for p, nn in zip(P, N):
            w = [sum(m[i][k] * p[k] for k in range(3)) + m[i][3] for i in range(3)]
            wn = [sum(m[i][k] * nn[k] for k in range(3)) for i in range(3)]
            c = shade(color, floats.get("_Gloss", 0.0), floats.get("_Glow", 0.0), wn)
            sx = sum(w[i] * right[i] for i in range(3))
            sy = sum(w[i] * up[i] for i in range(3))
            d = sum(w[i] * fwd[i] for i in range(3))
            verts.append((sx, sy, d, c))
        for i in range(0, len(T), 3):
            tris.append((verts[T[i]], verts[T[i + 1]], verts[T[i + 2]]))
    xs = [v[0] for t in tris for v in t]
    ys = [v[1] for t in tris for v in t]
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    size = CELL * SS
    scale = size * 0.84 / span
    ox, oy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    snap = lambda v: round(v * 256) / 256
    depth = [[float("inf")] * size for _ in range(size)]
    color = [[None] * size for _ in range(size)]
    for tri in tris:
        pts = [(snap((v[0] - ox) * scale + size / 2), snap(size / 2 - (v[1] - oy) * scale), v[2], v[3]) for v in tri]
        (x0, y0, d0, c0), (x1, y1, d1, c1), (x2, y2, d2, c2) = pts
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if area == 0:
            continue
        ymin = max(0, int(math.ceil(min(y0, y1, y2) - 0.5)))
        ymax = min(size - 1, int(math.floor(max(y0, y1, y2) - 0.5)))
        edges = [(x1, y1, x2, y2), (x2, y2, x0, y0), (x0, y0, x1, y1)]
        for py in range(ymin, ymax + 1):
            cy = py + 0.5
            lo, hi = -1e9, 1e9
            ok = True
            for ax, ay, bx, by in edges:
                # Edge function e(x) = (bx - ax) * (cy - ay) - (by - ay) * (x - ax), signed like the area.
                k = -(by - ay)
                c = (bx - ax) * (cy - ay) + (by - ay) * ax
                if area < 0:
                    k, c = -k, -c
                if k > 0:
                    lo = max(lo, -c / k)
                elif k < 0:
                    hi = min(hi, -c / k)
                elif c < 0:
                    ok = False
            if not ok:
                continue
            xa = max(0, int(math.ceil(lo - 0.5)))
            xb = min(size - 1, int(math.floor(hi - 0.5)))
            drow, crow = depth[py], color[py]
            for px in range(xa, xb + 1):
                cx = px + 0.5
                w0 = ((x1 - cx) * (y2 - cy) - (x2 - cx) * (y1 - cy)) / area
                w1 = ((x2 - cx) * (y0 - cy) - (x0 - cx) * (y2 - cy)) / area
                w2 = 1.0 - w0 - w1
                d = w0 * d0 + w1 * d1 + w2 * d2
                if d < drow[px]:
                    drow[px] = d
                    crow[px] = (w0 * c0[0] + w1 * c1[0] + w2 * c2[0], w0 * c0[1] + w1 * c1[1] + w2 * c2[1],
                                w0 * c0[2] + w1 * c1[2] + w2 * c2[2])
    # A dark outline two samples wide, so light skins stand out on any card.
    covered = [[c is not None for c in row] for row in color]
    for y in range(size):
        for x in range(size):
            if covered[y][x]:
                continue
            near = any(covered[yy][xx] for yy in range(max(0, y - 2), min(size, y + 3))
                       for xx in range(max(0, x - 2), min(size, x + 3)))
            if near:
                color[y][x] = OUTLINE
    px = []
    for y in range(CELL):
        row = []
        for x in range(CELL):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    c = color[y * SS + sy][x * SS + sx]
                    if c is not None:
                        r, g, b, a = r + min(c[0], 1.0), g + min(c[1], 1.0), b + min(c[2], 1.0), a + 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((int(r / a * 255 + 0.5), int(g / a * 255 + 0.5), int(b / a * 255 + 0.5),
                            int(a / (SS * SS) * 255 + 0.5)))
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


def write_atlas(templates):
    cols = 4
    rows_n = (len(templates) + cols - 1) // cols
    w, h = cols * CELL, rows_n * CELL
    image = [[(0, 0, 0, 0)] * w for _ in range(h)]
    sprites = []
    for i, (sid, tpl) in enumerate(templates):
        cx, cy = (i % cols) * CELL, (i // cols) * CELL  # cy counted from the top of the picture
        icon = icon_pixels(tpl, sid)
        for y in range(CELL):
            image[cy + y][cx:cx + CELL] = icon[y]
        # Atlas rectangles count from the bottom-left corner.
        sprites.append({"name": str(sid), "x": cx, "y": h - cy - CELL, "width": CELL, "height": CELL,
                        "pivot": [0.5, 0.5]})
    write_png(os.path.join(ROOT, "atlases", "ActorSpriteAtlas.png"), w, h, image)
    write_json(os.path.join(ROOT, "atlases", "ActorSpriteAtlas.json"),
               {"texture": "ActorSpriteAtlas.png", "sprites": sprites})


def main():
    with open(os.path.join(ROOT, "tables", "actor.json")) as f:
        ids = [row["id"] for row in json.load(f)]
    templates = []
    for sid in ids:
        if sid not in LOOKS:
            raise SystemExit("no look for skin %d" % sid)
        tpl = template(sid)
        write_json(os.path.join(ROOT, "templates", "%d.json" % sid), tpl)
        templates.append((sid, tpl))
    write_atlas(templates)


if __name__ == "__main__":
    main()
