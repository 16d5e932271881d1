#!/usr/bin/env python3
"""Writes the audio offset calibration screen's template (CalibrationPanel).

Laid out for the 1024 x 2048 portrait canvas in the game's look (deep indigo, cyan, gold and pink
accents, discs): the title and the hint at the top, a large beat disc that swells on every click, the
status line under it, the offset in milliseconds between its minus and plus buttons with a note on
its sign, and the start and done buttons at the bottom. Fixed labels are language table rows
(3201-3208), shown in English until the table is read.

    python3 tools/gen_calibration_templates.py              # rewrites assets/templates/
    python3 tools/gen_calibration_templates.py --out DIR    # writes into DIR instead
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import (CYAN, GOLD, INK, MUTED, PINK, TEMPLATES, WHITE, disc, english, image, node, rect, ring, stretch,  # noqa: E402
                   text, write)

TITLE, HINT, START, LISTENING, MEASURED, TOO_FEW, DONE, SIGN = range(3201, 3209)


def local_text(name, lang_id, size, pos, box, color=WHITE, active=True, overflow="Overflow"):
    return node(name, rect(pos, box), [text(english(lang_id), size, color, 4, overflow),
                                       {"type": "LocalTextCommon", "m_LangId": lang_id}], active=active)


def round_button(name, pos, size, color, glyph):
    return node(name, rect(pos, (size, size)), [image(color, raycast=True), disc(), {"type": "UIButton"}], glyph)


def bar(name, size, color=WHITE):
    return node(name, rect((0, 0), size), [image(color)])


def pill_button(name, pos, size, color, lang_id, label_color=INK):
    w, h = size
    return node(name, rect(pos, (w - h, h)), [image(color, raycast=True), {"type": "UIButton"}], [
        node("LeftEnd", rect((-(w - h) / 2, 0), (h, h)), [image(color, raycast=True), disc(48)]),
        node("RightEnd", rect(((w - h) / 2, 0), (h, h)), [image(color, raycast=True), disc(48)]),
        local_text("Label", lang_id, 52, (0, 0), (w, h), label_color)])


def beat_disc():
    return node("BeatDisc", rect((0, 330), (440, 440)), [image([0.16, 0.12, 0.34, 1]), disc()], [
        node("Ring", rect((0, 0), (440, 440)), [image(CYAN), ring(14)]),
        node("InnerRing", rect((0, 0), (300, 300)), [image([0.22, 0.86, 0.96, 0.45]), ring(6)]),
        node("Core", rect((0, 0), (150, 150)), [image(PINK), disc()]),
        node("Shine", rect((-40, 40), (40, 40)), [image([1, 1, 1, 0.8]), disc(16)])])


def panel():
    return {
        "name": "CalibrationPanel",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048],
             "matchWidthOrHeight": 0},
            {"type": "CalibrationPanelCtrl", "m_NeedAdapt": True, "BeatDisc": "BeatDisc",
             "Listening": "Status/Listening", "Measured": "Status/Measured", "TooFew": "Status/TooFew",
             "OffsetValue": "OffsetRow/OffsetValue", "MinusBtn": "OffsetRow/MinusBtn",
             "PlusBtn": "OffsetRow/PlusBtn", "StartBtn": "StartBtn", "DoneBtn": "DoneBtn"},
        ],
        "children": [
            node("Background", stretch(), [image(INK, raycast=True)], [
                node("Glow", rect((0, 330), (1100, 1100)), [image([0.35, 0.22, 0.70, 0.14]), disc()]),
                node("LowGlow", rect((380, 260), (700, 700), (0.5, 0)), [image([1.0, 0.36, 0.62, 0.06]), disc()])]),
            local_text("Title", TITLE, 76, (0, 840), (900, 100)),
            node("TitleLine", rect((0, 780), (140, 8)), [image(CYAN)]),
            local_text("Hint", HINT, 40, (0, 680), (860, 130), MUTED, overflow="Wrap"),
            beat_disc(),
            node("Status", rect((0, -5), (900, 90)), [], [
                local_text("Listening", LISTENING, 44, (0, 0), (900, 90), CYAN, active=False),
                local_text("Measured", MEASURED, 40, (0, 0), (900, 90), GOLD, active=False, overflow="Wrap"),
                local_text("TooFew", TOO_FEW, 44, (0, 0), (900, 90), PINK, active=False)]),
            node("OffsetRow", rect((0, -230), (900, 180)), [], [
                round_button("MinusBtn", (-320, 0), 150, [1, 1, 1, 0.14], [bar("Minus", (60, 12))]),
                node("OffsetValue", rect((0, 0), (460, 160)), [text("", 110, GOLD)]),
                round_button("PlusBtn", (320, 0), 150, [1, 1, 1, 0.14],
                             [bar("PlusH", (60, 12)), bar("PlusV", (12, 60))])]),
            local_text("Sign", SIGN, 34, (0, -370), (860, 100), MUTED, overflow="Wrap"),
            pill_button("StartBtn", (0, -560), (560, 140), PINK, START, WHITE),
            pill_button("DoneBtn", (0, -740), (560, 130), CYAN, DONE),
        ],
    }


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=TEMPLATES, help="folder the templates are written to")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write("CalibrationPanel", panel(), args.out)
