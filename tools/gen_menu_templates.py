#!/usr/bin/env python3
"""Writes the home screen's templates: the main panel with its song list and search pages, and the
song list's two cells.

The main panel is laid out for the 1024 x 2048 portrait canvas. A title bar along the top shows the
player's diamonds and stars; a bar of four tabs runs along the bottom; the pages fill the space
between. On the song list page the featured card and the list's title bar (the two filter tabs and the
search button) sit above the rows and slide up with them; the title bar then sticks at the top of the
page; between the card and the title bar sits the note meter of the card draws. The slots of the store, settings and chat pages are empty until those pages are built in.

    python3 tools/gen_menu_templates.py [OUT_DIR]   # rewrites assets/templates/UIMainPanel.json, ...
"""
import sys

from gen_cards_templates import draw_card_item
from uikit import fitted as uikit_fitted
from uikit import (CLEAR, CYAN, GOLD, INK, MUTED, PANEL, PINK, WHITE, bottom_band, diamond, disc, image, label,
                   local, node, rect, ring, scrolling_text, star, stretch, text, top_band, write, TEMPLATES)

TITLE_H = 150         # the title bar with the diamonds and stars
TAB_H = 190           # the tab bar along the bottom
CARD_H = 600          # the featured card
DRAW_H = 150          # the note meter between the card and the list's title bar
TOP_POS = 653 + DRAW_H  # where the list's title bar sticks: the card, the meter and their margins above it
LIST_TITLE_H = 110    # the list's title bar (filter tabs, search)
ROWS_TOP = TOP_POS + LIST_TITLE_H   # GroupPadTop and PadTop: the first row's top
CELL_H = 202

# Language table rows of the fixed labels.
L_GAME, L_PLAY, L_CLOSE = 1012, 1001, 1003
L_TAB_SONGS, L_TAB_SKINS, L_TAB_SETTINGS, L_TAB_CHAT = 1101, 1102, 1103, 1104
L_ALL, L_HOT, L_HOT_BADGE, L_EASY, L_HARD, L_MAD = 1201, 1202, 1203, 1204, 1205, 1206
L_DAILY, L_DAILY_REFRESH, L_BACK_TO_TOP, L_FEATURED, L_WATCH_AD_TO_PLAY, L_AD_BADGE = 1207, 1208, 1209, 1210, 1212, 1213
L_SEARCH, L_SEARCH_SONGS, L_NO_SONGS, L_HOT_SONGS, L_CLEAR = 2301, 2302, 2303, 2304, 2305


def button(name, r, color, children=(), raycast=True, extra=()):
    return node(name, r, [image(color, raycast=raycast), {"type": "UIButton"}] + list(extra), children)


# ---------------------------------------------------------------- glyphs

def note_glyph(color):
    return [node("Head", rect((-10, -16), (34, 30)), [image(color), disc(32)]),
            node("Stem", rect((5, 8), (7, 52)), [image(color)]),
            node("Flag", rect((16, 28), (22, 10)), [image(color)])]


def skin_glyph(color):
    return [node("Head", rect((0, 18), (30, 30)), [image(color), disc(32)]),
            node("Body", rect((0, -18), (52, 34)), [image(color), disc(32)])]


def gear_glyph(color):
    return [node("Teeth", rect((0, 0), (56, 56)), [image(color), disc(8)]),
            node("Ring", rect((0, 0), (46, 46)), [image(color), ring(12, 32)]),
            node("Hole", rect((0, 0), (18, 18)), [image(INK), disc(24)])]


def chat_glyph(color):
    return [node("Bubble", rect((0, 6), (60, 42)), [image(color), disc(32)]),
            node("Tail", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-16, -18],
                          "sizeDelta": [20, 20]}, [image(color), disc(3)])]


def magnifier_glyph(color):
    return [node("Lens", rect((-6, 6), (40, 40)), [image(color), ring(7, 32)]),
            node("Handle", rect((14, -14), (22, 8)), [image(color)])]


def headphone_glyph(color):
    """Listen: a play triangle in a ring."""
    return [node("Ring", rect((0, 0), (64, 64)), [image(color), ring(5, 40)]),
            node("Play", rect((3, 0), (30, 30)), [image(color), disc(3)])]


def playing_glyph(color):
    """A preview playing: three equaliser bars."""
    return [node("Ring", rect((0, 0), (64, 64)), [image(color), ring(5, 40)]),
            node("Bar0", rect((-12, -2), (8, 22)), [image(color)]),
            node("Bar1", rect((0, 2), (8, 32)), [image(color)]),
            node("Bar2", rect((12, -4), (8, 16)), [image(color)])]


def up_arrow_glyph(color):
    return [node("Arrow", rect((0, 6), (44, 44)), [image(color), disc(3)]) | {"transform": {"rotation": [0, 0, 90]}},
            node("Shaft", rect((0, -16), (12, 30)), [image(color)])]


# ---------------------------------------------------------------- main panel

def title_bar():
    pill = [1, 1, 1, 0.10]
    return node("TitleBar", top_band(TITLE_H), [image([0.05, 0.04, 0.12, 0.92], raycast=True), {"type": "TitleCtrl",
                                               "GoldText": "DiamondPill/GoldText", "CupText": "StarPill/CupText",
                                               "m_GoldImage": "DiamondPill/DiamondIcon"}], [
        label("GameName", "Dravo", 64, (56, -8), (420, 90), WHITE, alignment=3, anchor=(0, 0.5), lang=L_GAME)
        | {"rect": rect((56, -8), (420, 90), (0, 0.5), (0, 0.5))},
        node("StarPill", rect((-300, -8), (220, 76), (1, 0.5)), [image(pill)], [
            star("StarIcon", (-72, 0), 52),
            node("CupText", rect((28, 0), (130, 60)), [text("0", 40, GOLD, 3)])]),
        node("DiamondPill", rect((-100, -8), (170, 76), (1, 0.5)), [image(pill)], [
            diamond("DiamondIcon", (-50, 0), 46),
            node("GoldText", rect((24, 0), (100, 60)), [text("0", 40, CYAN, 3)])]),
        node("TitleEdge", bottom_band(3), [image([1, 1, 1, 0.10])])])


def tab(name, lang, caption, glyph):
    look = lambda look_name, color, back: node(look_name, stretch(), [image(back)], [
        node("Glyph", rect((0, 26), (80, 80)), children=glyph(color)),
        label("Caption", caption, 30, (0, -46), (240, 44), color, lang=lang)])
    return node(name, rect(), [image(CLEAR, raycast=True), {"type": "ButtonTransition"}], [
        look("m_NormalRect", MUTED, CLEAR),
        node("m_SelectedRect", stretch(), children=[
            node("Glow", rect((0, 10), (200, 170)), [image([0.22, 0.86, 0.96, 0.14]), disc()]),
            node("Glyph", rect((0, 26), (80, 80)), children=glyph(CYAN)),
            label("Caption", caption, 30, (0, -46), (240, 44), CYAN, lang=lang),
            node("Mark", rect((0, 86), (90, 8)), [image(CYAN)])])])


def tab_bar():
    chat = tab("ChatTransition", L_TAB_CHAT, "Chat", chat_glyph)
    chat["children"].append(node("ChatPointObj", rect((44, 58), (26, 26)), [image(PINK), disc(24)]))
    return node("TabBar", bottom_band(TAB_H), [image([0.05, 0.04, 0.12, 0.96], raycast=True)], [
        node("TabEdge", top_band(3), [image([1, 1, 1, 0.12])]),
        tab("MusicListTransition", L_TAB_SONGS, "Songs", note_glyph),
        tab("StoreTransition", L_TAB_SKINS, "Skins", skin_glyph),
        tab("SettingTransition", L_TAB_SETTINGS, "Settings", gear_glyph),
        chat])


def filter_tab(name, lang, caption, x):
    return node(name, rect((x, 0), (250, 76), (0, 0.5)), [image(CLEAR, raycast=True), {"type": "ButtonTransition"}], [
        node("m_NormalRect", stretch(), [image([1, 1, 1, 0.06])], [label("Caption", caption, 34, (0, 0), (250, 60), MUTED, lang=lang)]),
        node("m_SelectedRect", stretch(), [image(CYAN)], [label("Caption", caption, 34, (0, 0), (250, 60), INK, lang=lang)])])


def featured_card():
    hard = [("Easy", L_EASY, [0.36, 0.90, 0.52, 1]), ("Hard", L_HARD, GOLD), ("Mad", L_MAD, PINK)]
    return node("TopItem", stretch(24, TOP_POS - 24 - CARD_H, 24, 24), [
        image([0.16, 0.12, 0.36, 1]),
        {"type": "MusicListPanelTopItem", "m_Icon": "CoverFrame/Cover", "m_MusicName": "NameMask/NameText",
         "m_SingerName": "SingerMask/SingerText", "m_AdPlayBtn": "AdPlayBtn", "m_PlayBtn": "PlayBtn",
         "m_HardObjList": "HardList", "m_PeopleNumText": "PeopleRow/PeopleNumText"}], [
        node("Glow", rect((-250, 40), (560, 560), (0.5, 0.5)), [image([0.55, 0.30, 0.95, 0.20]), disc()]),
        node("Band", top_band(8), [image(GOLD)]),
        label("FeaturedCaption", "Featured", 34, (-98, -56), (300, 50), GOLD, alignment=3, anchor=(0.5, 1), lang=L_FEATURED)
        | {"rect": rect((44, -60), (400, 50), (0.5, 1), (0, 0.5))},
        node("CoverFrame", rect((-270, -40), (380, 380)), [image([1, 1, 1, 0.14]), disc()], [
            node("Cover", rect((0, 0), (350, 350)), [image([0.34, 0.26, 0.62, 1]), disc()]),
            node("CoverHole", rect((0, 0), (56, 56)), [image(INK), disc(32)])]),
        scrolling_text("NameMask", "NameText", (200, -150), (500, 84), 58, WHITE, pivot=(0.5, 1), align=3),
        scrolling_text("SingerMask", "SingerText", (200, -236), (500, 56), 38, MUTED, pivot=(0.5, 1), align=3),
        node("HardList", rect((200, -320), (500, 56), (0.5, 1), (0.5, 1)), children=[
            node(n, rect((-180, 0), (140, 52)), [image(c)], [label("Text", n, 30, (0, 0), (140, 52), INK, lang=l)])
            for n, l, c in hard]),
        node("PeopleRow", rect((200, -400), (500, 50), (0.5, 1), (0.5, 1)), children=[
            node("LiveDot", rect((-236, 0), (22, 22)), [image(PINK), disc(24)]),
            # The card fills it from the language table's format with its count.
            node("PeopleNumText", rect((20, 0), (460, 50)), [text("", 30, MUTED, 3)])]),
        button("PlayBtn", rect((200, 66), (420, 110), (0.5, 0)), CYAN, [
            label("PlayText", "Play", 46, (0, 0), (420, 100), INK, lang=L_PLAY)]),
        button("AdPlayBtn", rect((200, 66), (420, 110), (0.5, 0)), GOLD, [
            node("AdBadge", rect((-150, 0), (96, 48)), [image(INK)], [label("AdText", "AD", 28, (0, 0), (88, 48), GOLD, lang=L_AD_BADGE)]),
            label("AdPlayText", "Watch ad to play", 34, (50, 0), (290, 100), INK, lang=L_WATCH_AD_TO_PLAY)])])


def music_list_page():
    fields = {"type": "MusicListPanel", "MusicListScroller": "MusicListScroller", "TitleRect": "TitleRect",
              "m_AllSongsBtn": "TitleRect/AllSongsBtn", "m_HotBtn": "TitleRect/HotBtn",
              "m_SearchBtn": "TitleRect/SearchBtn", "m_TopBtn": "TopBtn",
              "m_MusicItem": "MusicItem", "m_DailyMusicItem": "DailyMusicItem", "m_OpenLocalPanelItem": "OpenLocalPanelItem",
              "GroupPadTop": ROWS_TOP, "PadTop": ROWS_TOP, "TopPos": TOP_POS}
    meter = draw_card_item(r=rect((0, 10), (0, DRAW_H), (0, 0), (0.5, 0), (1, 0)))
    header = node("Header", rect((0, 0), (0, TOP_POS), (0, 1), (0.5, 0), (1, 1)), children=[featured_card(), meter])
    title = node("TitleRect", top_band(LIST_TITLE_H, TOP_POS), [image([0.09, 0.08, 0.20, 1], raycast=True)], [
        header,
        filter_tab("AllSongsBtn", L_ALL, "All songs", 170),
        filter_tab("HotBtn", L_HOT, "Hot", 440),
        button("SearchBtn", rect((-130, 0), (200, 76), (1, 0.5)), [1, 1, 1, 0.10], [
            node("Glyph", rect((-64, 0), (60, 60)), children=magnifier_glyph(WHITE)),
            label("SearchText", "Search", 32, (30, 0), (120, 60), WHITE, alignment=3, lang=L_SEARCH)]),
        node("TitleLine", bottom_band(3), [image([1, 1, 1, 0.10])])])
    top_btn = button("TopBtn", rect((-96, 96), (132, 132), (1, 0)), CYAN, [
        node("Glyph", rect((0, 18), (60, 60)), children=up_arrow_glyph(INK)),
        label("TopText", "Back to top", 20, (0, -34), (130, 30), INK, lang=L_BACK_TO_TOP)], extra=[disc()])
    return node("MusicListPanel", stretch(), [{"type": "RectMask2D"}, fields], [
        node("MusicListScroller", stretch(), [image(CLEAR, raycast=True)]), title, top_btn])


def search_page():
    field = node("SearchField", rect((-70, 0), (700, 96)), [image([1, 1, 1, 0.10], raycast=True)], [
        node("Glyph", rect((50, 0), (60, 60), (0, 0.5)), children=magnifier_glyph(MUTED)),
        node("Placeholder", rect((60, 0), (540, 80)), [uikit_fitted("Search songs", 38, MUTED, 3), local(L_SEARCH_SONGS)]),
        node("InputText", rect((60, 0), (540, 80)), [text("", 38, WHITE, 3, "Wrap")])])
    fields = {"type": "SearchPanel", "m_SearchScroller": "SearchScroller", "m_SearchInputField": "Header/SearchField",
              "m_InputText": "Header/SearchField/InputText", "m_Placeholder": "Header/SearchField/Placeholder",
              "m_ClearInput": "Header/ClearBtn", "m_CloseBtn": "Header/CloseBtn", "m_EmptyText": "EmptyText",
              "m_ResultCaption": "ResultCaption",
              "m_MusicItem": "MusicItem"}
    return node("SearchPanel", stretch(), [fields], [
        node("Header", top_band(170), [image([0.09, 0.08, 0.20, 1], raycast=True)], [
            field,
            button("ClearBtn", rect((322, 0), (70, 70)), [1, 1, 1, 0.16], [
                node("Cross0", rect((0, 0), (36, 7)), [image(WHITE)]) | {"transform": {"rotation": [0, 0, 45]}},
                node("Cross1", rect((0, 0), (36, 7)), [image(WHITE)]) | {"transform": {"rotation": [0, 0, -45]}}],
                   extra=[disc(32)]),
            button("CloseBtn", rect((-90, 0), (150, 80), (1, 0.5)), [1, 1, 1, 0.10], [
                label("CloseText", "Close", 32, (0, 0), (150, 60), WHITE, lang=L_CLOSE)]),
            node("HeaderLine", bottom_band(3), [image([1, 1, 1, 0.10])])]),
        label("ResultCaption", "Hot songs", 30, (56, -200), (600, 50), MUTED, alignment=3, lang=L_HOT_SONGS)
        | {"rect": rect((56, -200), (600, 50), (0, 1), (0, 0.5))},
        node("SearchScroller", stretch(top=230), [image(CLEAR, raycast=True)]),
        node("EmptyText", rect((0, -420), (900, 80), (0.5, 1)), [uikit_fitted("No songs found", 40, MUTED, 4), local(L_NO_SONGS)])],
        active=False)


def page_slot(name):
    """A page's place: its page component comes with that page."""
    return node(name, stretch(), active=False)


def main_panel():
    # Every element has a name of its own in the panel, so the ctrl finds each by its name.
    ctrl = {"type": "UIMainPanelCtrl", "TitleCtrl": "TitleBar"}
    pages = node("Pages", stretch(top=TITLE_H, bottom=TAB_H), children=[
        music_list_page(), search_page(), page_slot("StorePanel"), page_slot("SettingPanel"), page_slot("ChatPanel"),
        page_slot("LocalMusicPanel")])
    return {
        "name": "UIMainPanel",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048], "matchWidthOrHeight": 0},
            ctrl,
        ],
        "children": [
            # Soft light from behind the title: stacked discs, each faint, so no hard edge shows.
            node("Background", stretch(), [image(INK, raycast=True)], [
                node("Glow%d" % i, rect((0, -260), (size, size), (0.5, 1)), [image([0.35, 0.22, 0.70, 0.035]), disc()])
                for i, size in enumerate((1500, 1250, 1000, 760, 540))]),
            node("ContentRect", stretch(), children=[pages, title_bar(), tab_bar()]),
        ],
    }


# ---------------------------------------------------------------- cells

def stars_row(pos):
    # Gold rings; a star won fills its ring with a white core.
    return [node("StarSlots", rect(pos, (140, 30), (0, 0.5), (0, 0.5)), children=[
                node("Slot%d" % i, rect((15 + 40 * i, 0), (30, 30), (0, 0.5)), [image([1.0, 0.8, 0.26, 0.75]), ring(4, 24)]) for i in range(3)]),
            node("Stars", rect(pos, (140, 30), (0, 0.5), (0, 0.5)), children=[
                node("Star%d" % i, rect((15 + 40 * i, 0), (20, 20), (0, 0.5)), [image(CLEAR), disc(24)]) for i in range(3)])]


def listen_button(name, color):
    return node(name, rect((0, 0), (76, 76)), [image(CLEAR, raycast=True), {"type": "ButtonTransition"}], [
        node("m_NormalRect", stretch(), children=headphone_glyph(color)),
        node("m_SelectedRect", stretch(), children=playing_glyph(PINK))])


def song_texts(accent):
    return [
        node("CoverFrame", rect((108, 0), (164, 164), (0, 0.5)), [image([1, 1, 1, 0.12]), disc()], [
            node("Cover", rect((0, 0), (150, 150)), [image([0.30, 0.26, 0.55, 1]), disc()]),
            node("CoverHole", rect((0, 0), (26, 26)), [image(INK), disc(24)])]),
        node("NameMask", rect((214, 36), (400, 60), (0, 0.5), (0, 0.5)), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
            node("NameText", rect((0, 0), (400, 60)), [text("", 42, WHITE, 3), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])]),
        node("SingerMask", rect((214, -18), (400, 44), (0, 0.5), (0, 0.5)), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
            node("SingerText", rect((0, 0), (400, 44)), [text("", 30, MUTED, 3), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])]),
        button("PlayBtn", rect((-92, 0), (150, 90), (1, 0.5)), accent, [
            label("PlayText", "Play", 36, (0, 0), (150, 90), INK, lang=L_PLAY)])]


def music_item():
    fields = {"type": "MusicItem", "m_BgRect": "BgRect", "m_MusicCoverImage": "BgRect/CoverFrame/Cover",
              "m_MusicName": "BgRect/NameMask/NameText", "m_SingerName": "BgRect/SingerMask/SingerText",
              "m_StarImageList": "BgRect/Stars", "m_HotRect": "BgRect/HotRect", "m_PlayBtn": "BgRect/PlayBtn"}
    badges = []
    for name, lang, color in [("Easy", L_EASY, [0.36, 0.90, 0.52, 1]), ("Hard", L_HARD, GOLD), ("Mad", L_MAD, PINK)]:
        fields["m_%sRect" % name] = "BgRect/%sRect" % name
        fields["m_%sPlayMusicBtn" % name] = "BgRect/%sRect/ListenBtn" % name
        badges.append(node("%sRect" % name, rect((-250, 0), (150, 150), (1, 0.5)), children=[
            node("Tag", rect((0, -52), (110, 36)), [image(color)], [label("Text", name, 24, (0, 0), (110, 36), INK, lang=lang)]),
            listen_button("ListenBtn", color) | {"rect": rect((0, 16), (84, 84))}]))
    children = song_texts(CYAN)[:3] + stars_row((214, -66)) + [
        node("HotRect", rect((380, -66), (86, 32), (0, 0.5)), [image(PINK)], [
            label("HotText", "HOT", 22, (0, 0), (86, 32), WHITE, lang=L_HOT_BADGE)])] + badges + song_texts(CYAN)[3:]
    return {"name": "MusicItem", "rect": rect((0, 0), (1024, CELL_H), (0, 1), (0.5, 1), (1, 1)),
            "components": [fields],
            "children": [node("BgRect", stretch(28, 10, 28, 10), [image([1, 1, 1, 0.07])], children)]}


def daily_music_item():
    fields = {"type": "DailyMusicItem", "m_BgRect": "BgRect", "m_MusicCoverImage": "BgRect/CoverFrame/Cover",
              "m_MusicName": "BgRect/NameMask/NameText", "m_SingerName": "BgRect/SingerMask/SingerText",
              "m_StarImageList": "BgRect/Stars", "m_PlayBtn": "BgRect/PlayBtn",
              "m_PlayMusicBtn": "BgRect/ListenBtn", "m_CountDownText": "BgRect/CountDownRow/CountDownText"}
    texts = song_texts(GOLD)
    children = [node("DailyTag", rect((0, 0), (10, 0), (0, 0), (0, 0.5), (0, 1)), [image(GOLD)])] + texts[:3] + stars_row((214, -66)) + [
        label("DailyCaption", "Song of the day", 26, (0, 0), (300, 36), GOLD, alignment=3, lang=L_DAILY)
        | {"rect": rect((380, -66), (300, 36), (0, 0.5), (0, 0.5))},
        node("CountDownRow", rect((-250, 48), (220, 60), (1, 0.5)), children=[
            label("RefreshCaption", "New song in", 20, (0, 14), (220, 28), MUTED, lang=L_DAILY_REFRESH),
            node("CountDownText", rect((0, -14), (220, 34)), [text("00:00:00", 30, GOLD, 4)])]),
        listen_button("ListenBtn", GOLD) | {"rect": rect((-250, -30), (84, 84), (1, 0.5))},
        texts[3]]
    return {"name": "DailyMusicItem", "rect": rect((0, 0), (1024, CELL_H), (0, 1), (0.5, 1), (1, 1)),
            "components": [fields],
            "children": [node("BgRect", stretch(28, 10, 28, 10), [image([1.0, 0.8, 0.26, 0.10])], children)]}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else TEMPLATES
    write("UIMainPanel", main_panel(), out)
    write("MusicItem", music_item(), out)
    write("DailyMusicItem", daily_music_item(), out)
