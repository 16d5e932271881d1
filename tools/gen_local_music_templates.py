#!/usr/bin/env python3
"""Writes the device-music templates: the song list's entry row, the device-music screen and its file row.

Laid out for the 1024 x 2048 portrait canvas in the settlement screen's look (deep indigo, cyan, gold
and pink accents, round discs). The screen has a title bar with the close button, a search field under
it, and the file rows (202 units each) below; two notes stand in the middle when there is nothing to
list. Every fixed label is a row of the language table, shown in English until the table is read.

    python3 tools/gen_local_music_templates.py              # rewrites assets/templates/
    python3 tools/gen_local_music_templates.py --out DIR    # writes into DIR instead
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import (CYAN, GOLD, INK, MUTED, PANEL, PINK, WHITE, disc, english, image, local_text, node, pill,  # noqa: E402
                   rect, ring, stretch, text, turned)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "templates")

# Language table rows (data/LangIds.h).
MY_MUSIC = 2101
PLAY_DEVICE_SONGS = 2102
SEARCH_DEVICE_SONGS = 2103
NO_DEVICE_SONGS = 2104
NO_DEVICE_SONG_MATCHES = 2107
PLAY = 1001

CELL_HEIGHT = 202
TITLE_HEIGHT = 150
SEARCH_TOP = 40       # the search field's top below the title bar
SEARCH_HEIGHT = 110
LIST_TOP = SEARCH_TOP + SEARCH_HEIGHT + 40
DEEP = [0.16, 0.12, 0.34, 1]


def cross(size, thickness, color):
    return [turned(node("Bar%d" % i, rect((0, 0), (size, thickness)), [image(color)]), deg) for i, deg in ((0, 45), (1, -45))]


def folder_glyph(name, pos, size, anchor=(0, 0.5)):
    """A music folder: a gold disc holding a folder with a note on it."""
    s = size / 150.0
    return node(name, rect(pos, (size, size), anchor), [image(GOLD), disc()], [
        node("Halo", rect((0, 0), (size * 0.86, size * 0.86)), [image([1.0, 0.92, 0.55, 1]), ring(4 * s)]),
        node("Tab", rect((-26 * s, 30 * s), (40 * s, 16 * s)), [image(INK)]),
        node("Body", rect((0, -6 * s), (92 * s, 64 * s)), [image(INK)]),
        node("NoteHead", rect((-8 * s, -20 * s), (24 * s, 24 * s)), [image(GOLD), disc(24)]),
        node("NoteStem", rect((3 * s, 2 * s), (6 * s, 42 * s)), [image(GOLD)]),
        node("NoteFlag", rect((12 * s, 18 * s), (16 * s, 8 * s)), [image(GOLD)])])


def vinyl(name, pos, size, label_color):
    """A record: a dark disc with grooves, a coloured label and the spindle hole."""
    return node(name, rect(pos, (size, size), (0, 0.5)), [image([0.05, 0.04, 0.12, 1]), disc()], [
        node("Groove0", rect((0, 0), (size * 0.84, size * 0.84)), [image([1, 1, 1, 0.10]), ring(2)]),
        node("Groove1", rect((0, 0), (size * 0.66, size * 0.66)), [image([1, 1, 1, 0.08]), ring(2)]),
        node("Label", rect((0, 0), (size * 0.40, size * 0.40)), [image(label_color), disc()]),
        node("Hole", rect((0, 0), (size * 0.09, size * 0.09)), [image(INK), disc(16)]),
        node("Shine", rect((-size * 0.22, size * 0.22), (size * 0.16, size * 0.16)), [image([1, 1, 1, 0.35]), disc(16)])])


def scrolling_name(pos, box, size, color):
    return node("NameMask", rect(pos, box, (0, 0.5), (0, 0.5)), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
        node("NameText", rect((0, 0), box), [dict(text("", size, color, 3), richText=False),
                                             {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])])


def cell_root(name, components, children):
    # As wide as the list it is in (1024 on the canvas), CELL_HEIGHT tall, hanging from the top.
    return {"name": name, "rect": rect((0, 0), (0, CELL_HEIGHT), (0, 1), (0.5, 1), (1, 1)),
            "components": components, "children": children}


def entry_cell():
    """The song list's row that opens the device music: the whole row is its button."""
    return cell_root("OpenLocalPanelItem", [{"type": "OpenLocalPanelItem", "m_OpenBtn": "OpenBtn"}], [
        node("OpenBtn", stretch(28, 10, 28, 10), [image(DEEP, raycast=True), {"type": "UIButton"}], [
            node("Sheen", stretch(0, 90, 0, 0), [image([1, 1, 1, 0.05])]),
            node("Accent", rect((0, 0), (10, 0), (0, 0), (0, 0.5), (0, 1)), [image(GOLD)]),
            folder_glyph("Folder", (108, 0), 150),
            local_text("TitleText", MY_MUSIC, 44, rect((204, 28), (560, 60), (0, 0.5), (0, 0.5)), WHITE, 3),
            local_text("SubtitleText", PLAY_DEVICE_SONGS, 30, rect((204, -28), (560, 44), (0, 0.5), (0, 0.5)), MUTED, 3),
            node("Go", rect((-90, 0), (96, 96), (1, 0.5)), [image(CYAN), disc()], [
                turned(node("ArrowTop", rect((4, 10), (34, 10)), [image(INK)]), -45),
                turned(node("ArrowBottom", rect((4, -10), (34, 10)), [image(INK)]), 45)])])])


def file_cell():
    fields = {"type": "LocalMusicItem", "m_PlayBtn": "BgRect/PlayBtn", "m_NameText": "BgRect/NameMask",
              "m_DurationText": "BgRect/DurationText"}
    return cell_root("LocalMusicItem", [fields], [
        node("BgRect", stretch(28, 10, 28, 10), [image([1, 1, 1, 0.07])], [
            vinyl("Record", (108, 0), 150, PINK),
            scrolling_name((204, 28), (500, 60), 42, WHITE),
            node("ClockIcon", rect((218, -30), (28, 28), (0, 0.5)), [image(MUTED), ring(4, 24)], [
                node("Hand", rect((3, 4), (4, 10)), [image(MUTED)])]),
            node("DurationText", rect((246, -30), (300, 44), (0, 0.5), (0, 0.5)), [text("", 30, MUTED, 3)]),
            pill("PlayBtn", (-110, 0), (190, 90), CYAN, anchor=(1, 0.5), components=[{"type": "UIButton"}], raycast=True,
                 children=[local_text("PlayText", PLAY, 36, rect((0, 0), (190, 90)), INK)])])])


def search_bar():
    top = (0.5, 1)
    field = node("SearchInput", rect((10, 0), (620, 100)), [image([0, 0, 0, 0], raycast=True), {"type": "InputField"}], [
        node("Placeholder", rect((0, 0), (620, 100)),
             [text(english(SEARCH_DEVICE_SONGS), 40, MUTED, 3), {"type": "LocalTextCommon", "m_LangId": SEARCH_DEVICE_SONGS}]),
        node("Text", rect((0, 0), (620, 100)), [dict(text("", 40, WHITE, 3), richText=False)])])
    return pill("SearchBar", (0, -SEARCH_TOP - SEARCH_HEIGHT / 2), (920, SEARCH_HEIGHT), [0.20, 0.17, 0.40, 1], anchor=top,
                children=[
                    node("Magnifier", rect((-370, 6), (46, 46)), [image(CYAN), ring(7, 40)]),
                    turned(node("MagnifierHandle", rect((-346, -20), (24, 9)), [image(CYAN)]), -45),
                    field,
                    node("ClearBtn", rect((370, 0), (70, 70)), [image([1, 1, 1, 0.16], raycast=True), disc(), {"type": "UIButton"}],
                         cross(34, 7, WHITE))])


def tips():
    return [
        node("EmptyTip", rect((0, -420), (900, 400), (0.5, 1), (0.5, 1)), children=[
            folder_glyph("Folder", (0, 90), 190, anchor=(0.5, 0.5)),
            local_text("EmptyText", NO_DEVICE_SONGS, 38, rect((0, -70), (860, 60)), MUTED)]),
        node("NoMatchTip", rect((0, -300), (900, 200), (0.5, 1), (0.5, 1)), children=[
            node("Magnifier", rect((0, 50), (90, 90)), [image([1, 1, 1, 0.16]), ring(12, 48)]),
            local_text("NoMatchText", NO_DEVICE_SONG_MATCHES, 38, rect((0, -50), (860, 60)), MUTED)]),
    ]


def title_bar():
    return node("TitleBar", rect((0, 0), (0, TITLE_HEIGHT), (0, 1), (0.5, 1), (1, 1)), [image([0.05, 0.04, 0.12, 0.92])], [
        folder_glyph("Folder", (84, -6), 92),
        local_text("TitleText", MY_MUSIC, 56, rect((156, -6), (620, 80), (0, 0.5), (0, 0.5)), WHITE, 3),
        node("TitleLine", rect((156, -54), (120, 6), (0, 0.5), (0, 0.5)), [image(CYAN)]),
        node("CloseBtn", rect((-90, -6), (100, 100), (1, 0.5)), [image([1, 1, 1, 0.14], raycast=True), disc(), {"type": "UIButton"}],
             cross(46, 8, WHITE))])


def panel():
    search = node("SearchRect", stretch(top=TITLE_HEIGHT), [
        {"type": "LocalMusicSearchPanel", "m_SearchScroller": "SongList", "m_MusicItem": "LocalMusicItem",
         "m_SearchInputField": "SearchBar/SearchInput", "m_ClearInput": "SearchBar/ClearBtn",
         "m_EmptyTip": "EmptyTip", "m_NoMatchTip": "NoMatchTip"}], [
        node("SongList", stretch(top=LIST_TOP), [image([0, 0, 0, 0], raycast=True)]),
        node("ListFade", rect((0, -LIST_TOP), (0, 8), (0, 1), (0.5, 1), (1, 1)), [image([1, 1, 1, 0.08])]),
        search_bar()] + tips())
    return {
        "name": "LocalSearchPanel",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048], "matchWidthOrHeight": 0},
            {"type": "LocalSearchPanelCtrl", "m_NeedAdapt": True, "CloseBtn": "TitleBar/CloseBtn",
             "LocalMusicSearchPanel": "SearchRect"},
        ],
        "children": [
            node("Background", stretch(), [image(INK, raycast=True)], [
                node("Glow", rect((0, -300), (1000, 1000), (0.5, 1)), [image([0.35, 0.22, 0.70, 0.12]), disc()]),
                node("LowGlow", rect((380, 260), (700, 700), (0.5, 0)), [image([1.0, 0.36, 0.62, 0.06]), disc()])]),
            search, title_bar()],
    }


def write(out, name, data):
    with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT, help="folder the templates are written to")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write(args.out, "LocalSearchPanel", panel())
    write(args.out, "LocalMusicItem", file_cell())
    write(args.out, "OpenLocalPanelItem", entry_cell())
