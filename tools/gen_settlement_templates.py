#!/usr/bin/env python3
"""Writes the settlement screen's templates: the panel and its two suggested-song cells.

The panel is laid out for the 1024 x 2048 portrait canvas. From the top: the title bar, the cover, the
song name, the three stars, the score with its new-record mark, the best score and the diamonds; below
them the note meter of the card draws and the suggested songs, whose rows start 1005 units down the
list and slide up under the meter and its title bar, which stick under the result's title. The four ways on sit in a bar along the bottom, over the list.

    python3 tools/gen_settlement_templates.py      # rewrites assets/templates/Settlement*.json
"""
from gen_cards_templates import DRAW_H, draw_card_item
from uikit import (CYAN, GOLD, INK, MUTED, PANEL, PINK, WHITE, disc, english, image, label, node, rect, ring,
                   scrolling_text, star, stretch, text, write)

BAR_HEIGHT = 240      # the button bar along the bottom
ROWS_TOP = 855 + DRAW_H  # GroupPadTop: first row's top below the list's top, under the note meter
TITLE_HEIGHT = 60     # the list's title bar ends where the rows begin

# Rows of the language table (data/LangIds.h) the labels show.
PLAY = 1001
HOME = 1005
SCORE = 1011
HOT = 1203
DAILY_SONG = 1207
AD_BADGE = 1213
RESULTS = 1501
BEST = 1502
NEW_RECORD = 1503
NEXT_SONG = 1504
REPLAY = 1505
YOU_MAY_ALSO_LIKE = 1507
SONG_COMPLETE = 2701  # the caption of a finished song; the screen picks the row of how the run ended


def local_label(name, lang_id, size, pos, box, color, alignment=4, anchor=(0.5, 0.5)):
    """A label showing a row of the language table, shrinking to fit its box in every language."""
    return label(name, english(lang_id), size, pos, box, color, alignment, anchor, lang=lang_id)


def result_section():
    top = (0.5, 1)
    return [
        node("TitleImageRect", rect((0, 0), (1024, 110), top, (0.5, 1)), [image([0.05, 0.04, 0.12, 0.9])], [
            local_label("TitleText", RESULTS, 56, (0, -10), (600, 80), WHITE),
            node("TitleLine", rect((0, -54), (160, 6)), [image(CYAN)])]),
        # The cover on the left, the song's name and its stars beside it.
        node("CoverFrame", rect((-322, -270), (240, 240), top), [image([1, 1, 1, 0.12]), disc()], [
            node("MusicImage", rect((0, 0), (220, 220)), [image([0.30, 0.26, 0.55, 1]), disc()]),
            node("CoverHole", rect((0, 0), (36, 36)), [image(INK), disc(32)])]),
        scrolling_text("MusicName", "MusicNameText", (-172, -176), (640, 80), 58, WHITE, pivot=(0, 1), align=3),
        # How the run ended; the screen picks the row of the language table when it opens.
        local_label("SongCaption", SONG_COMPLETE, 30, (-172 + 210, -268), (420, 44), MUTED, 3, top),
        node("StarSlots", rect((28, -300), (420, 110), top, (0.5, 1)), children=[
            node("Slot0", rect((-150, -8), (84, 84)), [image([1, 1, 1, 0.12]), ring(6)]),
            node("Slot1", rect((-30, 0), (100, 100)), [image([1, 1, 1, 0.12]), ring(6)]),
            node("Slot2", rect((90, -8), (84, 84)), [image([1, 1, 1, 0.12]), ring(6)])]),
        node("StarList", rect((28, -300), (420, 110), top, (0.5, 1)), children=[
            star("Star0", (-150, -8), 84), star("Star1", (-30, 0), 100), star("Star2", (90, -8), 84)]),
        # The score, large, across the middle.
        local_label("ScoreCaption", SCORE, 32, (0, -452), (400, 48), MUTED, anchor=top),
        node("ScoreNumText", rect((0, -480), (640, 120), top, (0.5, 1)), [text("0", 100, WHITE)]),
        # Beside the score's digits (six of them still clear it), wide enough for "New record!" in any language.
        node("NewRect", rect((300, -500), (196, 54), top, (0.5, 1)), [image(PINK)], [
            local_label("NewText", NEW_RECORD, 30, (0, 0), (180, 54), WHITE)]),
        node("BestRect", rect((-220, -660), (380, 70), top, (0.5, 1)), [image([1, 1, 1, 0.08])], [
            # Ends short of the figure, so a long caption shrinks rather than run into it.
            local_label("BestCaption", BEST, 30, (-128, 0), (116, 60), MUTED, 5),
            node("BestScoreText", rect((50, 0), (220, 60)), [text("0", 42, GOLD, 3)])]),
        node("DiamondRect", rect((220, -660), (380, 70), top, (0.5, 1)), [image([1, 1, 1, 0.08])], [
            node("DiamondIcon", rect((-120, 0), (44, 44)), [image(CYAN)], [
                node("Facet", rect((0, 6), (24, 14)), [image([1, 1, 1, 0.6])])]),
            node("AddDiamondNumText", rect((40, 0), (240, 60)), [text("+ 0", 42, CYAN, 3)])]),
    ]


def suggested_list():
    # The list fills the screen above the button bar; rows start ROWS_TOP down it.
    # The title bar spans the screen however wide it is: rows slide up under it, never beside it.
    title = node("SongListTitle", rect((0, -(ROWS_TOP - TITLE_HEIGHT)), (0, TITLE_HEIGHT), (0, 1), (0.5, 1), (1, 1)),
                 [image([0.09, 0.08, 0.20, 1])], [
                     local_label("SongListTitleText", YOU_MAY_ALSO_LIKE, 34, (0, 0), (900, 50), MUTED),
                     node("SongListTitleLine", rect((0, -TITLE_HEIGHT / 2 + 2), (0, 4), (0, 0.5), (0.5, 0.5), (1, 0.5)),
                          [image([1, 1, 1, 0.10])]),
                     # The note meter rides on the title bar and sticks with it under the result's title.
                     draw_card_item(r=rect((0, 0), (0, DRAW_H), (0, 1), (0.5, 0), (1, 1)), backdrop=INK)])
    # Under the rows, clipped with them: scrolled up, the list covers the result as one sheet, so the
    # result does not show through the rows' light backgrounds or between them.
    sheet = node("SongListSheet", stretch(), [image(INK)])
    view = node("SongList", stretch(), [image([0, 0, 0, 0], raycast=True)], [sheet])
    return node("SettlementSongScroll", stretch(bottom=BAR_HEIGHT),
                [{"type": "SettlementSongScroll", "m_Scroller": "SongList", "m_Title": "SongListTitle",
                  "m_MusicItem": "SettlementSongItem", "m_DailyMusicItem": "SettlementDailySongItem",
                  "GroupPadTop": ROWS_TOP, "PadTop": ROWS_TOP - 30, "TopPos": 685}],
                [view, title])


def round_button(name, pos, color, caption, glyph):
    return node(name, rect(pos, (150, 150), (0.5, 0.5)), [image(color, raycast=True), disc(), {"type": "UIButton"}], [
        node("Glyph", rect((0, 14), (70, 70)), components=[], children=glyph),
        # A little wider than the disc: the buttons stand at the screen's sides with room beside them.
        local_label("Caption", caption, 28, (0, -44), (180, 40), WHITE)])


def home_glyph():
    return [node("Roof", rect((0, 14), (64, 30)), [image(WHITE)]),
            node("Walls", rect((0, -10), (44, 34)), [image(WHITE)]),
            node("Door", rect((0, -16), (14, 22)), [image(INK)])]


def retry_glyph():
    return [node("Loop", rect((0, 0), (56, 56)), [image(WHITE), ring(9)]),
            node("Gap", rect((20, 18), (22, 22)), [image(INK)]),
            node("Tip", rect((14, 26), (18, 10)), [image(WHITE)])]


def next_button(name, color, caption, badge=None):
    # The caption keeps clear of the arrow on the right and of the badge on the left.
    box = ((15, 0), (270, 80)) if badge else ((-10, 0), (320, 80))
    children = [local_label("Caption", caption, 46, box[0], box[1], INK),
                node("Arrow", rect((185, 0), (40, 40)), [image(INK), disc(3)])]
    if badge:
        children.append(node("AdBadge", rect((-185, 0), (100, 44)), [image(INK)], [
            local_label("AdText", badge, 26, (0, 0), (94, 44), color)]))
    return node(name, rect((0, 0), (500, 140)), [image(color, raycast=True), {"type": "UIButton"}], children)


def button_bar():
    return node("ButtonBar", rect((0, 0), (0, BAR_HEIGHT), (0, 0), (0.5, 0), (1, 0)), [image(PANEL)], [
        node("BarEdge", rect((0, BAR_HEIGHT / 2 - 2), (1024, 4)), [image([1, 1, 1, 0.12])]),
        round_button("BackHomeBtn", (-380, 0), [1, 1, 1, 0.16], HOME, home_glyph()),
        next_button("NextMiddleBtn", CYAN, NEXT_SONG),
        next_button("AdNextMiddleBtn", GOLD, NEXT_SONG, badge=AD_BADGE),
        round_button("RetryBtn", (380, 0), [1, 1, 1, 0.16], REPLAY, retry_glyph())])


def panel():
    return {
        "name": "SettlementPanel",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048], "matchWidthOrHeight": 0},
            {"type": "SettlementPanelCtrl", "m_NeedAdapt": True,
             "MusicName": "MusicName", "StarList": "StarList"},
        ],
        "children": [node("Background", stretch(), [image(INK, raycast=True)], [
                         node("Glow", rect((0, -360), (900, 900), (0.5, 1)), [image([0.35, 0.22, 0.70, 0.12]), disc()])])]
                    + [node("ResultRect", stretch(bottom=BAR_HEIGHT), children=result_section()),
                       suggested_list(), button_bar()],
    }


def cell(name, daily):
    accent = GOLD if daily else CYAN
    fields = {"type": "SettlementSongItem", "m_Daily": daily, "m_BgRect": "BgRect", "m_MusicCoverImage": "BgRect/Cover",
              "m_MusicName": "BgRect/NameMask/NameText", "m_SingerName": "BgRect/SingerMask/SingerText",
              "m_StarImageList": "BgRect/Stars", "m_PlayBtn": "BgRect/PlayBtn"}
    children = [
        node("Cover", rect((108, 0), (150, 150), (0, 0.5)), [image([0.30, 0.26, 0.55, 1]), disc()]),
        node("NameMask", rect((204, 30), (470, 60), (0, 0.5), (0, 0.5)), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
            node("NameText", rect((0, 0), (470, 60)), [text("", 42, WHITE, 3), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])]),
        node("SingerMask", rect((204, -24), (470, 44), (0, 0.5), (0, 0.5)), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
            node("SingerText", rect((0, 0), (470, 44)), [text("", 30, MUTED, 3), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])]),
        node("Stars", rect((204, -66), (140, 30), (0, 0.5), (0, 0.5)), children=[
            node("Star%d" % i, rect((15 + 40 * i, 0), (28, 28), (0, 0.5)), [image([0, 0, 0, 0]), disc(24)]) for i in range(3)]),
        node("StarSlots", rect((204, -66), (140, 30), (0, 0.5), (0, 0.5)), children=[
            node("Slot%d" % i, rect((15 + 40 * i, 0), (28, 28), (0, 0.5)), [image([1, 1, 1, 0.18]), ring(3, 24)]) for i in range(3)]),
        node("PlayBtn", rect((-100, 0), (150, 90), (1, 0.5)), [image(accent, raycast=True), {"type": "UIButton"}], [
            local_label("PlayText", PLAY, 36, (0, 0), (140, 90), INK)]),
    ]
    if daily:
        fields["m_CountDownText"] = "BgRect/CountDownText"
        children += [
            node("DailyTag", rect((0, 0), (10, 0), (0, 0), (0, 0.5), (0, 1)), [image(GOLD)]),
            node("CountDownText", rect((-100, 62), (200, 34), (1, 0.5)), [text("00:00:00", 26, GOLD, 4)]),
            local_label("DailyCaption", DAILY_SONG, 26, (-100, -62), (200, 34), GOLD, anchor=(1, 0.5)),
        ]
    else:
        fields["m_HotRect"] = "BgRect/HotRect"
        children.append(node("HotRect", rect((360, -66), (80, 32), (0, 0.5)), [image(PINK)], [
            local_label("HotText", HOT, 22, (0, 0), (74, 32), WHITE)]))
    # Sorting the ring slots below the stars: the slots are listed first in the drawing order.
    slots = next(c for c in children if c["name"] == "StarSlots")
    children.remove(slots)
    children.insert(2, slots)
    return {"name": name, "rect": rect((0, 0), (1024, 202), (0, 1), (0.5, 1), (1, 1)),
            "components": [fields],
            "children": [node("BgRect", stretch(28, 10, 28, 10), [image([1, 1, 1, 0.07])], children)]}


if __name__ == "__main__":
    write("SettlementPanel", panel())
    write("SettlementSongItem", cell("SettlementSongItem", False))
    write("SettlementDailySongItem", cell("SettlementDailySongItem", True))
