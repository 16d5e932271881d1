#!/usr/bin/env python3
"""Writes the skin store's templates: the store page of the main panel, its grid row of three skins,
the ready screen's skin strip and the strip's cell.

The store page fills the main panel's page area (1024 x 1708). Its upper part is the stage: the
selected skin turning on a lit podium inside a ring (the preview picture the actor controller draws),
with the skin's diamond and score bonus beside it. Below it the grid scrolls, three skins to a row of
420. Every skin's card shows its picture, a grade badge (S pink, A gold, B cyan, none grey) over a
background of the grade's colour, a holiday ribbon for holiday skins, one bonus figure with its icon
(diamonds, score, or the days left of a holiday skin) and the use button or the in-use mark.

The strip sits in its place on the ready screen (1024 x 330): a title, the use button or in-use mark,
the close button, and the skins in a row of cells 240 wide.

    python3 tools/gen_store_templates.py [OUT_DIR]   # rewrites assets/templates/StorePanel.json, ...
"""
import sys

from uikit import (CLEAR, CYAN, GOLD, GREEN, INK, MUTED, PINK, WHITE, diamond, disc, image, label, node, rect,
                   ring, star, stretch, text, top_band, write, TEMPLATES)

PAGE_W = 1024
STAGE_H = 600          # the preview and the bonus summary above the grid
ROW_H = 420            # one grid row
ITEM_W, ITEM_H = 312, 396
STRIP_CELL_W = 240

# Language table rows of the fixed labels.
L_USE, L_IN_USE, L_SCORE_BONUS, L_DIAMOND_BONUS, L_LIMITED = 1301, 1302, 1303, 1304, 1305
L_CHOOSE_SKIN, L_TAB_SKINS, L_CLOSE = 1312, 1102, 1003
L_SELECTED, L_PREVIEW_HINT = 2801, 2802

GRADES = [  # field suffix, letter, badge colour, card colour
    ("S", "S", PINK, [0.30, 0.10, 0.30, 1]),
    ("A", "A", GOLD, [0.28, 0.20, 0.10, 1]),
    ("B", "B", CYAN, [0.08, 0.20, 0.30, 1]),
]
NONE_BG = [0.16, 0.15, 0.26, 1]
BONUS_COLORS = {"m_S_BonusColor": PINK, "m_A_BonusColor": GOLD, "m_B_BonusColor": CYAN}


def button(name, r, color, children=(), extra=()):
    return node(name, r, [image(color, raycast=True), {"type": "UIButton"}] + list(extra), children)


def frame(name, size, color, width):
    """A rectangular outline of four bars, inside a box of that size."""
    w, h = size
    return node(name, rect((0, 0), size), children=[
        node("Top", rect((0, (h - width) / 2), (w, width)), [image(color)]),
        node("Bottom", rect((0, -(h - width) / 2), (w, width)), [image(color)]),
        node("Left", rect((-(w - width) / 2, 0), (width, h)), [image(color)]),
        node("Right", rect(((w - width) / 2, 0), (width, h)), [image(color)])])


def flat(n, squash):
    """A disc squashed into an ellipse seen from the side (discs stay round in their box)."""
    return n | {"transform": {"scale": [1, squash, 1]}}


# ---------------------------------------------------------------- glyphs

def clock_glyph(name, pos, size, color):
    return node(name, rect(pos, (size, size)), [image(color), ring(size * 0.12, 32)], [
        node("Hand0", rect((0, size * 0.14), (size * 0.1, size * 0.32)), [image(color)]),
        node("Hand1", rect((size * 0.1, 0), (size * 0.28, size * 0.1)), [image(color)])])


def note_glyph(name, pos, size, color):
    return node(name, rect(pos, (size, size)), children=[
        node("Head", rect((-size * 0.14, -size * 0.22), (size * 0.46, size * 0.4)), [image(color), disc(24)]),
        node("Stem", rect((size * 0.07, size * 0.1), (size * 0.1, size * 0.7)), [image(color)]),
        node("Flag", rect((size * 0.22, size * 0.38), (size * 0.3, size * 0.14)), [image(color)])])


def lock_glyph(name):
    return node(name, rect((0, 0), (90, 100)), children=[
        node("Shackle", rect((0, 22), (60, 60)), [image(WHITE), ring(10, 32)]),
        node("Body", rect((0, -20), (86, 62)), [image(WHITE)])], active=False)


# The grade letters are texts of the language table like every label (the same letters everywhere).
GRADE_LANG = {"S": 2803, "A": 2804, "B": 2805}


def grade_parts(size, badge):
    """The grade backgrounds (stretched) and badges (a disc with the letter) of one card."""
    bgs = [node("m_None_Bg", stretch(), [image(NONE_BG)])]
    marks = []
    for key, letter, color, card in GRADES:
        bgs.append(node("m_%s_Bg" % key, stretch(), [image(card)], [
            node("Glow", rect((0, size[1] * 0.16), (size[0] * 0.9, size[0] * 0.9)), [image(color[:3] + [0.18]), disc()]),
            node("Edge", top_band(6), [image(color)])]))
        marks.append(node("m_%s_Level" % key, rect(badge[0], (badge[1], badge[1]), (0, 1)), [image(color), disc(32)], [
            label("Letter", letter, int(badge[1] * 0.62), (0, 0), (badge[1], badge[1]), INK, lang=GRADE_LANG[key])]))
    return bgs, marks


def holiday_ribbon(size):
    """Shown over the grade background of a holiday skin: a candy border, snow dots along the edges
    and the tag in the gap between the picture and the bonus figure."""
    w, h = size
    dots = [(-0.36, 0.40), (0.30, 0.44), (-0.42, 0.24), (0.40, 0.16), (-0.40, -0.06), (0.42, 0.32)]
    return node("m_HolidaySkinBg", stretch(), children=[
        frame("Candy", (w - 6, h - 6), [0.92, 0.22, 0.30, 0.9], 10),
        frame("CandyInner", (w - 26, h - 26), [1, 1, 1, 0.55], 4)] + [
        node("Snow%d" % i, rect((x * w, y * h), (14, 14)), [image([1, 1, 1, 0.6]), disc(12)])
        for i, (x, y) in enumerate(dots)] + [
        node("Tag", rect((0, -36), (190, 36)), [image([0.92, 0.22, 0.30, 1])], [
            label("TagText", "Limited time", 22, (0, 0), (186, 36), WHITE, lang=L_LIMITED)])])


def bonus_row(y, icon, font):
    """The icon left of the middle, the figure starting just after it."""
    x = -icon * 1.2
    return [
        diamond("m_DiamondBonus", (x, y), icon),
        note_glyph("m_ScoreBonus", (x, y), icon, GOLD),
        clock_glyph("m_TimeBonus", (x, y), icon, PINK),
        node("AttributeBonusText", rect((x + icon * 0.7 + 80, y), (160, icon + 10)), [text("", font, WHITE, 3)])]


# ---------------------------------------------------------------- store page

def store_item(name, x):
    size = (ITEM_W, ITEM_H)
    bgs, marks = grade_parts(size, ((36, -36), 54))
    fields = {"type": "StoreItem", "m_UseBtn": "m_UseBtn", "m_InUseObj": "m_InUseObj"}
    fields.update(BONUS_COLORS)
    return node(name, rect((x, 0), size), [image(CLEAR, raycast=True), {"type": "UIButton"}, fields], bgs + [
        holiday_ribbon(size),
        flat(node("Podium", rect((0, 22), (200, 200)), [image([0, 0, 0, 0.28]), disc(40)]), 0.22),
        node("ActorImage", rect((0, 96), (214, 214)), [image(WHITE)]),
        lock_glyph("LockObj")] + marks + [
        node("BonusRow", rect((0, -84), (280, 50)), children=bonus_row(0, 38, 32)),
        button("m_UseBtn", rect((0, -150), (230, 68)), CYAN, [label("UseText", "Use", 34, (0, 0), (230, 64), INK, lang=L_USE)]),
        node("m_InUseObj", rect((0, -150), (230, 68)), [image([0.36, 0.90, 0.52, 0.22])], [
            frame("Edge", (230, 68), GREEN, 3),
            label("InUseText", "In use", 32, (0, 0), (230, 64), GREEN, lang=L_IN_USE)]),
        frame("m_SelectedRect", (ITEM_W + 8, ITEM_H + 8), CYAN, 8)])


def store_cell_view():
    gap = (PAGE_W - 3 * ITEM_W) / 4
    xs = [-(ITEM_W + gap), 0, ITEM_W + gap]
    return {"name": "StoreCellView", "rect": rect((0, 0), (PAGE_W, ROW_H), (0, 1), (0.5, 1), (1, 1)),
            "components": [{"type": "StoreCellView", "rowCellViews": ["Item0", "Item1", "Item2"]}],
            "children": [store_item("Item%d" % i, x) for i, x in enumerate(xs)]}


def summary_line(name, y, icon, caption, lang):
    return node(name + "Row", rect((0, y), (440, 110), (0.5, 0.5)), [image([1, 1, 1, 0.06])], [
        icon,
        label(name + "Caption", caption, 30, (40, 24), (320, 44), MUTED, alignment=3, lang=lang),
        node(name, rect((40, -22), (320, 50)), [text(": 100%", 38, WHITE, 3)])])


def stage():
    """The preview: a ring around a lit podium, the turning skin drawn over it, the bonuses beside."""
    cx = -230
    return node("Stage", top_band(STAGE_H), [image([0.09, 0.08, 0.20, 1], raycast=True)], [
        node("Halo", rect((cx, -10), (560, 560)), [image([0.35, 0.22, 0.70, 0.22]), disc()]),
        node("Frame", rect((cx, -10), (500, 500)), [image(CYAN[:3] + [0.9]), ring(8)]),
        node("FrameInner", rect((cx, -10), (470, 470)), [image([1, 1, 1, 0.12]), ring(3)]),
        flat(node("Podium", rect((cx, -150), (300, 300)), [image([0.22, 0.86, 0.96, 0.28]), disc()]), 0.24),
        flat(node("PodiumTop", rect((cx, -142), (250, 250)), [image([0.45, 0.92, 1.0, 0.30]), disc()]), 0.2),
        node("m_ActorRawImage", rect((cx, -10), (460, 460)), [{"type": "RawImage", "color": WHITE, "raycastTarget": False}]),
        label("StageTitle", "Skins", 52, (250, 190), (420, 70), WHITE, alignment=3, lang=L_TAB_SKINS),
        label("SelectedCaption", "Selected skin", 28, (250, 130), (420, 44), MUTED, alignment=3, lang=L_SELECTED),
        summary_line("m_DiamondAdditionText", 30, diamond("DiamondIcon", (-170, 0), 56), "Diamond bonus", L_DIAMOND_BONUS)
        | {"rect": rect((250, 30), (440, 110))},
        summary_line("m_ScoreAdditionText", -100, star("ScoreIcon", (-170, 0), 56), "Score bonus", L_SCORE_BONUS)
        | {"rect": rect((250, -100), (440, 110))},
        label("Hint", "Tap a skin to look at it", 26, (250, -210), (440, 40), MUTED, alignment=3, lang=L_PREVIEW_HINT),
        node("StageEdge", rect((0, 0), (0, 3), (0, 0), (0.5, 0), (1, 0)), [image([1, 1, 1, 0.10])])])


def store_panel():
    fields = {"type": "StorePanel", "StoreScroller": "StoreScroller", "m_StoreCellView": "StoreCellView",
              "m_ScoreAdditionText": "Stage/m_ScoreAdditionTextRow/m_ScoreAdditionText",
              "m_DiamondAdditionText": "Stage/m_DiamondAdditionTextRow/m_DiamondAdditionText",
              "m_ActorRawImage": "Stage/m_ActorRawImage"}
    return node("StorePanel", stretch(), [fields], [
        node("StoreScroller", stretch(top=STAGE_H + 10), [image(CLEAR, raycast=True)]),
        stage()], active=False)


# ---------------------------------------------------------------- ready strip

def ready_store_item():
    size = (STRIP_CELL_W - 24, 236)
    bgs, marks = grade_parts(size, ((26, -26), 40))
    fields = {"type": "ReadyStoreItem", "m_Btn": "Card", "m_ActorImage": "Card/m_ActorImage"}
    fields.update(BONUS_COLORS)
    card = node("Card", rect((0, 0), size), [image(CLEAR, raycast=True), {"type": "UIButton"}], bgs + [
        holiday_ribbon(size) | {"children": [c for c in holiday_ribbon(size)["children"] if c["name"] != "Tag"]},
        node("m_ActorImage", rect((0, 24), (150, 150)), [image(WHITE)]),
        lock_glyph("LockObj")] + marks + [
        node("BonusRow", rect((0, -88), (200, 40)), children=bonus_row(0, 28, 26)),
        frame("m_SelectedRect", (size[0] + 6, size[1] + 6), CYAN, 6)])
    return {"name": "ReadyStoreItem", "rect": rect((0, 0), (STRIP_CELL_W, 0), (0, 0), (0, 0.5), (0, 1)),
            "components": [fields], "children": [card]}


def ready_store_panel():
    fields = {"type": "ReadyStorePanel", "m_Scroller": "m_Scroller", "m_ReadyStoreItem": "ReadyStoreItem",
              "m_UseBtn": "Header/m_UseBtn", "m_InUseObj": "Header/m_InUseObj", "m_CloseBtn": "Header/m_CloseBtn"}
    return node("ReadyStorePanel", stretch(), [image([0.06, 0.05, 0.14, 0.92], raycast=True), fields], [
        node("Edge", top_band(4), [image(CYAN[:3] + [0.6])]),
        node("Header", top_band(74, 6), children=[
            label("StripTitle", "Choose your skin", 36, (36, 0), (520, 60), WHITE, alignment=3, anchor=(0, 0.5), lang=L_CHOOSE_SKIN)
            | {"rect": rect((36, 0), (520, 60), (0, 0.5), (0, 0.5))},
            button("m_UseBtn", rect((-250, 0), (200, 60), (1, 0.5)), CYAN,
                   [label("UseText", "Use", 32, (0, 0), (200, 56), INK, lang=L_USE)]),
            node("m_InUseObj", rect((-250, 0), (200, 60), (1, 0.5)), [image([0.36, 0.90, 0.52, 0.22])], [
                frame("Edge", (200, 60), GREEN, 3),
                label("InUseText", "In use", 30, (0, 0), (200, 56), GREEN, lang=L_IN_USE)]),
            button("m_CloseBtn", rect((-70, 0), (64, 64), (1, 0.5)), [1, 1, 1, 0.14], [
                node("Cross0", rect((0, 0), (34, 6)), [image(WHITE)]) | {"transform": {"rotation": [0, 0, 45]}},
                node("Cross1", rect((0, 0), (34, 6)), [image(WHITE)]) | {"transform": {"rotation": [0, 0, -45]}}],
                   extra=[disc(32)])]),
        node("m_Scroller", stretch(8, 8, 8, 86), [image(CLEAR, raycast=True)])])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else TEMPLATES
    write("StorePanel", store_panel(), out)
    write("StoreCellView", store_cell_view(), out)
    write("ReadyStorePanel", ready_store_panel(), out)
    write("ReadyStoreItem", ready_store_item(), out)
