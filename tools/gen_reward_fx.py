#!/usr/bin/env python3
"""Writes the reward screens' effects: the flying coin and diamond pictures (assets/textures/FlyCoin.png,
FlyDiamond.png, drawn here) and the template "EffectsMgr" that holds them with the three fixed particle
effects of the card draw, the song package and the reward song. The main scene builds it."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SIZE = 64


def png(path, pixel):
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def coverage(d):
    """1 inside (d < 0), 0 outside, a one-pixel soft edge."""
    return max(0.0, min(1.0, 0.5 - d))


def coin(x, y):
    c = SIZE / 2
    r = math.hypot(x - c, y - c)
    a = coverage(r - 29)
    rim = r > 23
    shade = 1.0 - 0.35 * (y / SIZE)
    base = (0.80, 0.55, 0.10) if rim else (1.0, 0.80, 0.25)
    # A bright diagonal glint across the face.
    if not rim and abs((x - c) + (y - c) + 8) < 3:
        base = (1.0, 0.95, 0.70)
    return [int(255 * min(1.0, ch * shade)) for ch in base] + [int(255 * a)]


def diamond(x, y):
    c = SIZE / 2
    # A cut stone: a flat crown above a pointed pavilion.
    top, girdle, bottom, half = 10, 24, 58, 28
    if y < top or y > bottom:
        return [0, 0, 0, 0]
    if y < girdle:
        w = half - 10 * (girdle - y) / (girdle - top)
        face = (0.65, 0.95, 1.0)
    else:
        w = half * (bottom - y) / (bottom - girdle)
        face = (0.20, 0.75, 1.0) if x < c else (0.10, 0.55, 0.95)
    a = coverage(abs(x - c) - w)
    return [int(255 * ch) for ch in face] + [int(255 * a)]


# The effects are drawn by canvases, over the panels they decorate: the root is a screen canvas scaled
# like the panels, each fixed effect has a canvas of its own (the sorting order a caller gives it goes
# there) and the flying items fly under another. Inside, an effect's lengths are in the effect space:
# one unit is a hundred canvas units.
EFFECT_SPACE = [100, 100, 1]
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
           "sizeDelta": [0, 0]}


def particles(name, colour, *, count, lifetime, speed, size, shape, radius=0.1, box=None, rate=0.0, loop=True,
              look="Glow", seed=1):
    shape_setting = {"shape": shape, "radius": radius}
    if box:
        shape_setting["boxSize"] = box
    return {"name": name, "components": [
        {"type": "ParticleSystem", "duration": 1.0, "loop": loop, "playOnAwake": False,
         "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": colour,
         "maxParticles": 128, "seed": seed,
         "emission": {"rateOverTime": rate, "bursts": [{"time": 0, "count": count}]},
         "shape": shape_setting,
         "colorOverLifetime": {"mode": "Gradient", "colorKeys": [[0, "#FFFFFF"], [1, "#FFFFFF"]],
                               "alphaKeys": [[0, 1.0], [1, 0.0]]}},
        {"type": "ParticleSystemRenderer", "sortingLayer": "UI",
         "material": {"shader": "Particles/Additive", "name": "RewardParticles"}},
        {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False},
        {"type": "UiParticles", "look": look}]}


def layer(name, children):
    """A canvas of its own over the whole screen, so what it draws sorts by its own order."""
    return {"name": name, "rect": STRETCH, "components": [
        {"type": "Canvas", "overrideSorting": True, "sortingLayer": "UI", "raycast": False}], "children": children}


def fixed_effect(name, children):
    """Moved to world positions by the manager: a plain node, no layout of its own."""
    return {"name": name, "active": False, "transform": {"scale": EFFECT_SPACE}, "children": children}


def flying(name, picture):
    """A coin or a diamond; 0.64 units (64 canvas units) across in the effect space."""
    return {"name": name, "active": False, "children": [
        {"name": "Picture", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0],
                                     "sizeDelta": [0.64, 0.64]},
         "components": [{"type": "Image", "sprite": picture, "color": [1, 1, 1, 1], "raycastTarget": False}]}]}


def main():
    os.makedirs(os.path.join(ROOT, "textures"), exist_ok=True)
    png(os.path.join(ROOT, "textures", "FlyCoin.png"), coin)
    png(os.path.join(ROOT, "textures", "FlyDiamond.png"), diamond)
    template = {
        "name": "EffectsMgr",
        "rect": STRETCH,
        "components": [
            {"type": "Canvas", "sortingLayer": "UI", "raycast": False},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048],
             "matchWidthOrHeight": 0},
            {"type": "EffectsMgr", "FxDrawCard": "DrawCardLayer/FxDrawCard",
             "FxSongPackage": "SongPackageLayer/FxSongPackage", "FxRewardSong": "RewardSongLayer/FxRewardSong",
             "m_GoldObj": "FlyCoin", "m_DiamondObj": "FlyDiamond", "m_FlySpace": "FlyLayer/FlySpace"}],
        "children": [
            # Over the note meter's card button (100 x 128 canvas units): a warm glow behind twinkles
            # that come and go on the card's face.
            layer("DrawCardLayer", [fixed_effect("FxDrawCard", [
                particles("Glow", [1.0, 0.91, 0.66, 0.45], count=2, lifetime=1.0, speed=0.0, size=1.8, shape="Point",
                          rate=2.0, seed=41),
                particles("Sparkles", "#FFFFFF", count=6, lifetime=0.8, speed=0.05, size=0.34, shape="Box",
                          box=[0.8, 1.0, 0.0], rate=10.0, look="Star", seed=42)])]),
            # Over the package card (560 x 720): a burst of violet sparks around a white halo.
            layer("SongPackageLayer", [fixed_effect("FxSongPackage", [
                particles("Burst", [0.90, 0.80, 1.0, 1.0], count=24, lifetime=0.9, speed=2.5, size=0.4, shape="Sphere",
                          radius=0.2, rate=6.0, look="Star", seed=43),
                particles("Halo", [1.0, 1.0, 1.0, 0.55], count=1, lifetime=1.0, speed=0.0, size=2.6, shape="Point",
                          rate=1.0, seed=44)])]),
            layer("RewardSongLayer", [fixed_effect("FxRewardSong", [
                particles("Notes", "#8FE8FF", count=12, lifetime=1.0, speed=1.5, size=0.18, shape="Hemisphere",
                          radius=0.4, rate=8.0, seed=45)])]),
            layer("FlyLayer", [{"name": "FlySpace", "transform": {"scale": EFFECT_SPACE}}]),
            flying("FlyCoin", "FlyCoin"),
            flying("FlyDiamond", "FlyDiamond"),
        ],
    }
    with open(os.path.join(ROOT, "templates", "EffectsMgr.json"), "w") as f:
        json.dump(template, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
