#!/usr/bin/env python3
"""Writes assets/materials/RoadLightBeam_<Colour>.json and RoadLightGlow_<Colour>.json: the two materials of
each road light named by the prop table (the beam is the bright strip, the glow the wide soft halo)."""
import json
import os

# Colour name -> RGB on the 0..1 scale.
COLOURS = {
    "White": (1.0, 1.0, 1.0),
    "Cyan": (0.31, 0.89, 1.0),
    "Violet": (0.718, 0.482, 1.0),
    "Amber": (1.0, 0.702, 0.278),
    "Gold": (1.0, 0.82, 0.4),
    "Rose": (1.0, 0.435, 0.569),
    "Lilac": (0.827, 0.651, 1.0),
    "Magenta": (1.0, 0.247, 0.878),
    "Lime": (0.776, 1.0, 0.302),
    "Ice": (0.659, 0.902, 1.0),
    "Mint": (0.361, 1.0, 0.753),
    "Teal": (0.18, 0.902, 0.839),
    "Blue": (0.298, 0.518, 1.0),
    "Coral": (1.0, 0.541, 0.459),
}


def material(rgb, alpha):
    return {
        "shader": "Custom/Unlit/Transparent",
        "colors": {"_Color": [round(c, 3) for c in rgb] + [alpha]},
        "floats": {"_AlphaScale": 1.0},
    }


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "materials")
    os.makedirs(out, exist_ok=True)
    for name, rgb in COLOURS.items():
        # The glow is the beam's colour washed towards white and thinner.
        glow = tuple(c + (1.0 - c) * 0.35 for c in rgb)
        for kind, rgb_a in (("Beam", (rgb, 1.0)), ("Glow", (glow, 0.6))):
            path = os.path.join(out, "RoadLight%s_%s.json" % (kind, name))
            with open(path, "w") as f:
                json.dump(material(*rgb_a), f, indent=2)
                f.write("\n")


if __name__ == "__main__":
    main()
