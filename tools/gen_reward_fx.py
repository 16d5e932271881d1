#!/usr/bin/env python3
"""Writes the reward screens' effects: the flying coin and diamond pictures (assets/textures/FlyCoin.png,
FlyDiamond.png, drawn here) and the template "EffectsMgr" that holds them with the three fixed particle
effects of the card draw, the song package and the reward song."""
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


def particles(name, colour, *, count, lifetime, speed, size, shape, radius, rate=0.0, loop=True, seed=1):
    return {"name": name, "components": [
        {"type": "ParticleSystem", "duration": 1.0, "loop": loop, "playOnAwake": False,
         "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": colour,
         "maxParticles": 128, "seed": seed,
         "emission": {"rateOverTime": rate, "bursts": [{"time": 0, "count": count}]},
         "shape": {"shape": shape, "radius": radius},
         "colorOverLifetime": {"mode": "Gradient", "colorKeys": [[0, "#FFFFFF"], [1, "#FFFFFF"]],
                               "alphaKeys": [[0, 1.0], [1, 0.0]]}},
        {"type": "ParticleSystemRenderer", "sortingLayer": "UI",
         "material": {"shader": "Particles/Additive", "name": "RewardParticles"}}]}


def sprite(name, picture):
    return {"name": name, "active": False, "components": [
        {"type": "SpriteRenderer", "sprite": picture, "sortingLayer": "UI"}]}


def main():
    os.makedirs(os.path.join(ROOT, "textures"), exist_ok=True)
    png(os.path.join(ROOT, "textures", "FlyCoin.png"), coin)
    png(os.path.join(ROOT, "textures", "FlyDiamond.png"), diamond)
    template = {
        "name": "EffectsMgr",
        "components": [{"type": "EffectsMgr", "FxDrawCard": "Fx/FxDrawCard", "FxSongPackage": "Fx/FxSongPackage",
                        "FxRewardSong": "Fx/FxRewardSong", "m_GoldObj": "FlyCoin", "m_DiamondObj": "FlyDiamond"}],
        "children": [
            {"name": "Fx", "children": [
                {"name": "FxDrawCard", "active": False, "children": [
                    particles("Glow", "#FFE9A8", count=2, lifetime=1.0, speed=0.0, size=2.2, shape="Point",
                              radius=0.1, rate=2.0, seed=41),
                    particles("Sparkles", "#FFFFFF", count=6, lifetime=0.8, speed=0.8, size=0.12, shape="Circle",
                              radius=0.9, rate=10.0, seed=42)]},
                {"name": "FxSongPackage", "active": False, "children": [
                    particles("Burst", "#C9A5FF", count=24, lifetime=0.9, speed=2.5, size=0.15, shape="Sphere",
                              radius=0.2, rate=6.0, seed=43),
                    particles("Halo", "#FFFFFF", count=1, lifetime=1.0, speed=0.0, size=2.6, shape="Point",
                              radius=0.1, rate=1.0, seed=44)]},
                {"name": "FxRewardSong", "active": False, "children": [
                    particles("Notes", "#8FE8FF", count=12, lifetime=1.0, speed=1.5, size=0.18, shape="Hemisphere",
                              radius=0.4, rate=8.0, seed=45)]},
            ]},
            sprite("FlyCoin", "FlyCoin"),
            sprite("FlyDiamond", "FlyDiamond"),
        ],
    }
    with open(os.path.join(ROOT, "templates", "EffectsMgr.json"), "w") as f:
        json.dump(template, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
