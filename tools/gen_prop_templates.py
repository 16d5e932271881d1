#!/usr/bin/env python3
"""Writes the pickup templates assets/templates/30001.json (diamond), 30002.json (star) and Text.json (the
best-progress marker), and the pickup materials named by the prop table's matName ("Diamond", "Star").

The diamond is a small faceted gem (a sphere primitive of six sides and two bands, stretched upwards) whose
DiamondsEntity spins it and collects it. The star is a flat five-pointed star with a pointed face front and
back, standing across the road so the camera sees it, with a pale rim (a larger star just behind it). The marker is a world
space canvas on a thin pole whose text is the language table's row 1502 ("Best"); its TextEntity turns it
to face back along the road."""
import math
import os
from templatekit import mesh, node, write_json as write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def r5(v):
    return round(v, 5)


def star_mesh(outer, inner, depth, points=5, name="Star"):
    """A star in the yz plane (facing along x, where the camera looks from) with an apex front and back."""
    rim = []
    for k in range(points * 2):
        a = math.pi / 2 + k * math.pi / points
        r = outer if k % 2 == 0 else inner
        rim.append([0.0, r5(r * math.sin(a)), r5(r * math.cos(a))])
    front, back = len(rim), len(rim) + 1
    verts = rim + [[-depth, 0.0, 0.0], [depth, 0.0, 0.0]]
    tris = []
    n = len(rim)
    for i in range(n):
        j = (i + 1) % n
        tris += [front, i, j, back, j, i]
    return {"vertices": verts, "triangles": tris, "name": name}


TEMPLATES = {
    "30001": node("30001", [{"type": "DiamondsEntity"}], [
        node("Gem", mesh({"primitive": "Sphere", "radius": 0.13, "segments": 6, "rings": 2, "name": "DiamondGem"},
                         "Diamond"), scale=[1, 1.45, 1]),
    ]),
    "30002": node("30002", [{"type": "StarEntity"}], [
        node("Star", mesh(star_mesh(0.2, 0.085, 0.05), "Star")),
        node("Rim", mesh(star_mesh(0.24, 0.105, 0.02, name="StarRim"), "StarRim"), pos=[0.04, 0, 0]),
    ]),
    # The canvas is 200 x 80 units at 1/250 of a unit each: 0.8 by 0.32 on the road.
    "Text": node("Text", [{"type": "TextEntity"}], [
        node("Pole", mesh({"primitive": "Box", "size": [0.02, 0.3, 0.02]}, "TextPole"), pos=[0, -0.2, 0]),
        node("Canvas", [{"type": "Canvas", "renderMode": "WorldSpace", "raycast": False}], [
            node("BestText", [
                {"type": "Text", "text": "Best", "fontSize": 56, "alignment": 4, "color": [1, 0.86, 0.32, 1],
                 "horizontalOverflow": "Overflow", "raycastTarget": False},
                {"type": "LocalTextMeshCommon", "m_LangId": 1502}],
                rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
        ], pos=[0, 0.1, 0], scale=[0.004, 0.004, 0.004], rect={"sizeDelta": [200, 80]}),
    ]),
}


def unlit(color):
    return {"shader": "Custom/Unlit/Color", "colors": {"_Color": color}}


MATERIALS = {
    "Diamond": unlit([0.35, 0.9, 1.0, 1.0]),
    "Star": unlit([1.0, 0.84, 0.25, 1.0]),
    "StarRim": unlit([1.0, 0.97, 0.8, 1.0]),
    "TextPole": unlit([1.0, 0.86, 0.32, 1.0]),
}


def main():
    for name, t in TEMPLATES.items():
        write(os.path.join(ROOT, "templates", name + ".json"), t)
    for name, m in MATERIALS.items():
        write(os.path.join(ROOT, "materials", name + ".json"), m)


if __name__ == "__main__":
    main()
