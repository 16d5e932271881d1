#!/usr/bin/env python3
"""Writes the effect templates the tables name: the landing effects Fx_1, Fx_2 and Fx_3 (their particle
systems are named as the effect table's gradient entries, which recolour them), the stripe FX_Line and
the road light "30003" with its two meshes."""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
PARTICLE_MATERIAL = {"shader": "Particles/Additive", "name": "FxParticles",
                     "colors": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}}


def gradient(colours, alphas):
    """A colour-over-lifetime setting with len(colours) colour keys and len(alphas) alpha keys, evenly spaced."""
    def spaced(n):
        return [0.0] if n == 1 else [round(i / (n - 1), 3) for i in range(n)]
    return {"mode": "Gradient",
            "colorKeys": [[t, c] for t, c in zip(spaced(len(colours)), colours)],
            "alphaKeys": [[t, a] for t, a in zip(spaced(len(alphas)), alphas)]}


def particles(name, keys, alphas, *, count, lifetime, speed, size, shape, radius=0.1, angle=25,
              gravity=0.0, grow=None, rate=0, seed=1):
    """One burst of particles: white at the start, fading through a gradient the effect row recolours."""
    system = {
        "type": "ParticleSystem", "duration": 0.4, "loop": False, "playOnAwake": False,
        "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": "#FFFFFF",
        "gravityModifier": gravity, "simulationSpace": "Local", "maxParticles": 64, "seed": seed,
        "emission": {"rateOverTime": rate, "bursts": [{"time": 0, "count": count}]},
        "shape": {"shape": shape, "radius": radius, "angle": angle},
        "colorOverLifetime": gradient(["#FFFFFF"] * keys, alphas),
    }
    if grow:
        system["sizeOverLifetime"] = {"curve": [[0, grow[0]], [1, grow[1]]]}
    return {"name": name,
            "components": [system, {"type": "ParticleSystemRenderer", "material": PARTICLE_MATERIAL}]}


def write(name, node):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(node, f, indent=2)
        f.write("\n")


def main():
    write("Fx_1", {"name": "Fx_1", "components": [{"type": "FxEntity"}], "children": [
        particles("Flash", 2, [1.0, 0.0], count=1, lifetime=0.2, speed=0, size=1.4, shape="Point", seed=11),
        particles("Sparks", 3, [1.0, 0.8, 0.0], count=16, lifetime=0.35, speed=3.5, size=0.12,
                  shape="Hemisphere", radius=0.2, gravity=0.4, seed=12),
        particles("Ring", 2, [0.9, 0.0], count=1, lifetime=0.3, speed=0, size=0.6, shape="Point",
                  grow=(0.4, 2.0), seed=13),
    ]})
    write("Fx_2", {"name": "Fx_2", "components": [{"type": "FxEntity"}], "children": [
        particles("Flash", 2, [1.0, 0.0], count=1, lifetime=0.2, speed=0, size=1.2, shape="Point", seed=21),
        particles("Stars", 3, [1.0, 0.9, 0.0], count=10, lifetime=0.35, speed=2.2, size=0.18,
                  shape="Sphere", radius=0.3, seed=22),
        particles("Swirl", 3, [0.0, 0.8, 0.0], count=12, lifetime=0.35, speed=1.2, size=0.14,
                  shape="Circle", radius=0.5, seed=23),
    ]})
    # The accent landing: a pillar of light that an animator raises and lowers over 0.8 s.
    pillar_clip = {"name": "Fx", "length": 0.8, "curves": [
        {"path": "Pillar", "property": "localScale.y", "keys": [[0, 0.2], [0.25, 1.6], [0.8, 0.0]]},
        {"path": "Shockwave", "property": "localScale.x", "keys": [[0, 0.5], [0.8, 2.5]]},
        {"path": "Shockwave", "property": "localScale.z", "keys": [[0, 0.5], [0.8, 2.5]]},
    ]}
    write("Fx_3", {"name": "Fx_3", "components": [
        {"type": "FxEntity"},
        {"type": "Animator", "defaultState": "Fx", "clips": [pillar_clip], "states": [{"name": "Fx", "clip": "Fx"}]},
    ], "children": [
        particles("Shockwave", 2, [0.9, 0.0], count=1, lifetime=0.5, speed=0, size=1.0, shape="Point",
                  grow=(0.3, 2.2), seed=31),
        particles("Sparks", 3, [1.0, 0.8, 0.0], count=20, lifetime=0.45, speed=4.0, size=0.1,
                  shape="Cone", radius=0.2, angle=20, gravity=0.6, seed=32),
        particles("Pillar", 3, [0.0, 0.7, 0.0], count=6, lifetime=0.6, speed=2.5, size=0.35,
                  shape="Circle", radius=0.15, seed=33),
    ]})
    # The music line: a stripe along the road that grows out of it (its shader cuts it at _MaxHeight).
    # Two crossed upright quads from the road (y 0) to 1.2, seen from both sides, so it shows from any angle.
    w, h = 0.04, 1.2
    verts = [[-w, 0, 0], [w, 0, 0], [w, h, 0], [-w, h, 0], [0, 0, -w], [0, 0, w], [0, h, w], [0, h, -w]]
    uv = [[0, 0], [1, 0], [1, 1], [0, 1]] * 2
    tris = []
    for a in (0, 4):
        tris += [a, a + 1, a + 2, a, a + 2, a + 3, a, a + 2, a + 1, a, a + 3, a + 2]
    write("FX_Line", {"name": "FX_Line", "components": [
        {"type": "MeshFilter", "mesh": {"vertices": verts, "triangles": tris, "uv": uv}},
        {"type": "MeshRenderer", "material": {"shader": "Custom/Stripe", "name": "FX_Line",
                                              "colors": {"_StripeColor": [1, 1, 1, 1]},
                                              "floats": {"_MaxHeight": 0, "_AlphaScale": 1}}},
        {"type": "MusicLine"},
    ]})
    # The road light: a bright bar (Beam) and a wide halo (Glow) lying across the road; "Transition"
    # carries them down the road while the light's own code fades them.
    sweep = {"name": "Transition", "length": 0.95, "curves": [
        {"path": "Beam", "property": "localPosition.x", "keys": [[0, 0], [0.95, 36]]},
        {"path": "Glow", "property": "localPosition.x", "keys": [[0, 0], [0.95, 36]]},
        {"path": "Glow", "property": "localScale.x", "keys": [[0, 1], [0.95, 2.5]]},
    ]}
    write("30003", {"name": "30003", "components": [
        {"type": "RoadLightEntity"},
        {"type": "Animator", "defaultState": "Transition", "clips": [sweep],
         "states": [{"name": "Transition", "clip": "Transition"}]},
    ], "children": [
        {"name": "Beam", "components": [
            {"type": "MeshFilter", "mesh": {"primitive": "Plane", "width": 0.6, "depth": 2.4, "cells": 1}},
            {"type": "MeshRenderer", "material": "RoadLightBeam_White"}]},
        {"name": "Glow", "components": [
            {"type": "MeshFilter", "mesh": {"primitive": "Plane", "width": 2.0, "depth": 3.0, "cells": 1}},
            {"type": "MeshRenderer", "material": "RoadLightGlow_White"}]},
    ]})


if __name__ == "__main__":
    main()
