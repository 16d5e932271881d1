#!/usr/bin/env python3
"""Writes the platform templates assets/templates/ShortNote.json, LongNote.json and BarrierNote.json, the ring
meshes of PedalRoundMeshes.json and the platform materials (Note_*, Pedal_Round).

The plain platform's four layers (body, light, ring, click) draw with the platform shader, which reads two
colours packed into each vertex colour; its animator's clips drive the layers' alphas through the
NoteEntity floats RoundColor, LightAlphe and ClickAlphe. The long platform and the barrier colour their
bodies through property blocks ("_Color", "_EmissionColor")."""
import os
from templatekit import mesh, node, write_json as write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def clip(name, length, loop, curves):
    return {"name": name, "length": length, "loop": loop,
            "curves": [{"path": p, "property": k, "keys": v} for p, k, v in curves]}


def press(depth):
    return ("None_", "localPosition.y", [[0, 0], [0.08, -depth], [0.3, 0]])


# Idle: the ring breathes and the light glows steady; the accent idle pulses harder.
IDLE1 = clip("Pedal01_Idle", 1.0, True, [("", "RoundColor", [[0, 0.85], [0.5, 1.0], [1.0, 0.85]]),
                                         ("", "LightAlphe", [[0, 0.6], [1.0, 0.6]]),
                                         ("", "ClickAlphe", [[0, 0], [1, 0]])])
IDLE2 = clip("Pedal02_Idle", 0.5, True, [("", "RoundColor", [[0, 0.4], [0.25, 1.0], [0.5, 0.4]]),
                                         ("", "LightAlphe", [[0, 0.8], [0.25, 1.0], [0.5, 0.8]]),
                                         ("", "ClickAlphe", [[0, 0], [0.5, 0]])])
# Click02: the strong landing (in the middle, or carrying a skin): a full flash; Click03 a softer one.
CLICK02 = clip("Pedal01_Click02", 0.5, False, [("", "ClickAlphe", [[0, 0], [0.06, 1.0], [0.5, 0]]),
                                               ("", "LightAlphe", [[0, 1.0], [0.5, 0]]),
                                               ("", "RoundColor", [[0, 1.0], [0.15, 1.0], [0.5, 0]]), press(0.08)])
CLICK03 = clip("Pedal01_Click03", 0.4, False, [("", "ClickAlphe", [[0, 0], [0.06, 0.6], [0.4, 0]]),
                                               ("", "LightAlphe", [[0, 0.8], [0.4, 0]]),
                                               ("", "RoundColor", [[0, 1.0], [0.4, 0]]), press(0.05)])
# Long platforms colour through their blocks; their clicks press the body down.
CLICK04 = clip("Pedal01_Click04", 0.35, False, [press(0.05)])
CLICK05 = clip("Pedal01_Click05", 0.45, False, [press(0.09), ("None_", "localScale.x", [[0, 1], [0.1, 1.08], [0.45, 1]])])


def animator(default):
    clips = [IDLE1, IDLE2, CLICK02, CLICK03, CLICK04, CLICK05]
    return {"type": "Animator", "defaultState": default, "clips": clips,
            "states": [{"name": c["name"], "clip": c["name"]} for c in clips]}


RING = {"primitive": "Ring", "innerRadius": 0.46, "outerRadius": 0.56, "height": 0.04, "segments": 40,
        "name": "Pedal_Round"}

TEMPLATES = {
    "ShortNote": node("ShortNote", [{"type": "NoteEntity", "IsShort": True}, animator("Pedal01_Idle")], [
        node("None_", None, [
            node("Pedal", mesh({"primitive": "Cylinder", "radius": 0.5, "height": 0.12, "segments": 40}, "Note_Platform")),
            node("Pedal_Light", mesh({"primitive": "Ring", "innerRadius": 0.24, "outerRadius": 0.44, "segments": 40},
                                     "Note_Platform"), pos=[0, 0.062, 0]),
            node("Pedal_Round", mesh(RING, "Note_Platform"), pos=[0, 0.02, 0]),
            node("Pedal_Click", mesh({"primitive": "Cylinder", "radius": 0.46, "height": 0.01, "segments": 40},
                                     "Note_Platform"), pos=[0, 0.066, 0]),
        ])]),
    # Long along z: LenghtZ is 4, the diamonds on it and its landing range follow from that.
    "LongNote": node("LongNote", [{"type": "NoteEntity", "IsShort": False}, animator("Pedal01_Idle")], [
        node("None_", None, [
            node("Pedal", mesh({"primitive": "Box", "size": [1.0, 0.12, 4.0]}, "Note_Long")),
            node("Pedal_Click", mesh({"primitive": "Box", "size": [0.84, 0.01, 3.84]}, "Note_LongClick"), pos=[0, 0.066, 0]),
            node("Pedal_Round", mesh({"primitive": "Box", "size": [1.08, 0.04, 4.08], "name": "Pedal_Round_Long"},
                                     "Note_LongRim"), pos=[0, 0.02, 0]),
        ])]),
    "BarrierNote": node("BarrierNote", [{"type": "BarrierEntity"}], [
        node("None_", None, [node("Pedal", mesh({"primitive": "Box", "size": [0.8, 0.8, 0.8]}, "Note_Barrier"),
                                  pos=[0, 0.4, 0])])]),
}

# The track's ring meshes in order; the sixth is the accent ring.
RINGS = [("Pedal_Round", 0.46, 0.56, 40), ("Pedal_Round_Thin", 0.49, 0.55, 40), ("Pedal_Round_Wide", 0.42, 0.58, 40),
         ("Pedal_Round_Hex", 0.44, 0.58, 6), ("Pedal_Round_Oct", 0.45, 0.57, 8), ("Pedal_stress", 0.44, 0.62, 12)]
TEMPLATES["PedalRoundMeshes"] = {"name": "PedalRoundMeshes", "children": [
    {"name": n, "components": [{"type": "MeshFilter", "mesh": {"primitive": "Ring", "innerRadius": a, "outerRadius": b,
                                                                "height": 0.04, "segments": s, "name": n}}]}
    for n, a, b, s in RINGS]}

PLATFORM = {"shader": "Custom/Platform", "floats": {"_EmissionScale": 1.0, "_AlphaScale": 1.0}, "colors": {"_Color": [1, 1, 1, 1]}}


def glow(color, emission):
    return {"shader": "Custom_/EnssionCutOut", "floats": {"_AlphaScale": 1.0, "_Cutoff": 0.01},
            "colors": {"_Color": color, "_EmissionColor": emission}}


MATERIALS = {
    "Note_Platform": PLATFORM,
    "Pedal_Round": PLATFORM,
    "Note_LongRim": {"shader": "Custom/Unlit/Color", "colors": {"_Color": [0.9, 0.95, 1.0, 1.0]}},
    "Note_Long": glow([1, 1, 1, 1], [0, 0, 0, 1]),
    "Note_LongClick": glow([1, 1, 1, 1], [0, 0, 0, 1]),
    "Note_Barrier": glow([1, 0.3, 0.3, 1], [0.3, 0, 0, 1]),
}


def main():
    for name, t in TEMPLATES.items():
        write(os.path.join(ROOT, "templates", name + ".json"), t)
    for name, m in MATERIALS.items():
        write(os.path.join(ROOT, "materials", name + ".json"), m)


if __name__ == "__main__":
    main()
