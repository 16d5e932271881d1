#!/usr/bin/env python3
"""Writes the card panel's template and builds the note meter that the song list and the settlement
place above their rows.

The meter is one band: a bobbing note on the left, the bar with its count and a caption, and on the
right the card button with the light and the rings that glow once the meter is full. The card panel
covers the screen: the diamond counter and the close button at the top, the drawn card in the middle
(a diamond card, a song card or a package of songs, each a group of its own), its buttons below.

    python3 tools/gen_cards_templates.py [OUT_DIR]   # rewrites assets/templates/CardsPanel.json
"""
import sys

from uikit import (CLEAR, CYAN, GOLD, INK, MUTED, PINK, WHITE, diamond, disc, english, fitted, image, label, local, node, rect,
                   ring, stretch, text, write, TEMPLATES)

DRAW_H = 150          # the meter's band
BAR_W, BAR_H = 540, 34
CARD_X = 380          # the card button, from the band's centre

# Language table rows of the fixed labels.
L_COLLECT_HINT, L_DRAW = 1701, 1702
L_DIAMOND_CARD, L_SONG_CARD, L_SONG_PACK = 1704, 1705, 1706
L_GOT, L_AD_MORE = 1707, 1708
# A won song plays at once without an advert; it stays in its unlock group, so the captions promise the play.
L_SONG_FREE_PLAY, L_PACK_FREE_PLAY = 9900, 9901
L_PLAY_NOW, L_OPEN, L_COLLECT, L_TAP_TO_OPEN, L_REWARD = 1711, 1712, 1713, 1714, 1715
L_AD_BADGE = 1213
# Texts with a count in them start empty: the panel fills them from the language table's formats.
VIOLET = [0.55, 0.36, 0.95, 1]


def button(name, r, color, children=(), extra=()):
    return node(name, r, [image(color, raycast=True), {"type": "UIButton"}] + list(extra), children)


def note_mark(size, color):
    """A quaver: head, stem and flag."""
    s = size / 80.0
    return [node("Head", rect((-8 * s, -12 * s), (30 * s, 26 * s)), [image(color), disc(32)]),
            node("Stem", rect((5 * s, 10 * s), (7 * s, 46 * s)), [image(color)]),
            node("Flag", rect((15 * s, 28 * s), (20 * s, 9 * s)), [image(color)])]


def card_face(size, back, mark):
    """A playing card: a rounded face, an inner frame and a star in its middle."""
    w, h = size
    return [node("Face", stretch(), [image(back)]),
            node("Frame", stretch(6, 6, 6, 6), [image([1, 1, 1, 0.22])], [
                node("Inner", stretch(4, 4, 4, 4), [image(back)])]),
            node("Mark", rect((0, 0), (w * 0.5, w * 0.5)), [image(mark), disc(5)]),
            node("MarkCore", rect((0, 0), (w * 0.2, w * 0.2)), [image(WHITE), disc(24)])]


def draw_card_item(name="DrawCardItem", r=None, backdrop=None):
    """The note meter, `DRAW_H` tall; `r` places it in its parent (a full-width band by default), and
    `backdrop` gives it an opaque ground where it passes over other content."""
    fields = {"type": "DrawCardItem", "m_ShowCardsBtn": "CardRoot/ShowCardsBtn", "m_FragmentIconRect": "FragmentIcon",
              "m_FragmentNumBgRect": "FragmentNumBg", "m_FragmentNumRect": "FragmentNumBg/FragmentNum",
              "m_FragmentNumText": "FragmentNumBg/FragmentNumText", "m_CardEffectImages": "CardRoot/CardRings",
              "m_CardEffectLightRect": "CardRoot/CardLight", "m_CardIconRect": "CardRoot/ShowCardsBtn/CardIcon",
              "m_HintText": "HintText"}
    rays = [node("Halo", rect((0, 0), (170, 170)), [image([1.0, 0.86, 0.42, 0.22]), disc()])] + [
        node("Ray%d" % i, rect((0, 0), (240, 12)), [image([1.0, 0.92, 0.60, 0.20])])
        | {"transform": {"rotation": [0, 0, 22.5 * i]}} for i in range(8)]
    ground = [node("Backdrop", stretch(), [image(backdrop)])] if backdrop else []
    return node(name, r or rect((0, 0), (0, DRAW_H), (0, 0), (0.5, 0), (1, 0)), [fields], ground + [
        node("Band", stretch(24, 12, 24, 12), [image([1, 1, 1, 0.06])]),
        node("FragmentIcon", rect((-397, 0), (92, 92)), [image(CYAN), disc()], note_mark(70, INK)),
        node("HintText", rect((-120, 30), (BAR_W - 120, 44)), [text("Collect notes to draw a card", 26, MUTED, 3, "Wrap")
                                                           | {"bestFit": True, "minSize": 16, "maxSize": 26,
                                                              "verticalOverflow": "Truncate"},
                                                      local(L_COLLECT_HINT)]),
        node("FragmentNumBg", rect((-60, -18), (BAR_W, BAR_H)), [image([0.04, 0.03, 0.10, 1])], [
            node("FragmentNum", rect((0, 0), (0, BAR_H), (0, 0.5), (0, 0.5)), [image(GOLD)]),
            # The count sits over the bar's right end, clear of the fill's edge.
            node("FragmentNumText", rect((0, 48), (BAR_W, 44)), [text("0/200", 30, GOLD, 5)])]),
        node("CardRoot", rect((CARD_X, 0), (140, 140)), children=[
            node("CardLight", rect((0, 0), (250, 250)), children=rays, active=False),
            node("CardRings", rect((0, 0), (140, 140)), children=[
                node("Ring%d" % i, rect((0, 0), (115.5, 115.5)), [image(WHITE), ring(5)], active=False) for i in range(3)]),
            button("ShowCardsBtn", rect((0, 0), (100, 128)), CLEAR, [
                node("CardIcon", rect((0, -4.2), (92, 120)), children=card_face((92, 120), PINK, GOLD))])])])


# ---------------------------------------------------------------- the card panel

def hand(name, pos, angle=0):
    """A pointing hand: a palm and a finger."""
    return node(name, rect(pos, (110, 110)), children=[
        node("Palm", rect((0, -14), (64, 60)), [image([1.0, 0.88, 0.74, 1]), disc(24)]),
        node("Finger", rect((0, 30), (20, 56)), [image([1.0, 0.88, 0.74, 1])]),
        node("Nail", rect((0, 52), (14, 12)), [image([1, 1, 1, 0.8])])]) | {"transform": {"rotation": [0, 0, angle]}}


def big_button(name, pos, color, caption, lang, badge=None, caption_node=None):
    children = [caption_node or label("Caption", caption, 44, (0, 0), (520, 100), INK, lang=lang)]
    if badge:
        children.append(node("AdBadge", rect((-230, 0), (72, 48)), [image(INK)], [
            label("AdText", badge, 28, (0, 0), (72, 48), color, lang=L_AD_BADGE)]))
    return button(name, rect(pos, (580, 130)), color, children)


def diamond_card():
    # Indices matter: 3 is the unopened card, 4 the card opened by the advert.
    return node("DiamondCard", stretch(), children=[
        label("DiamondTitle", "Diamond card", 54, (0, 560), (800, 80), CYAN, lang=L_DIAMOND_CARD),
        node("CardBack", rect((0, 120), (520, 700)), [image([0.10, 0.30, 0.52, 1])], [
            node("Frame", stretch(10, 10, 10, 10), [image([1, 1, 1, 0.18])], [
                node("Inner", stretch(4, 4, 4, 4), [image([0.10, 0.30, 0.52, 1])])]),
            node("Glow", rect((0, 0), (480, 480)), [image([0.22, 0.86, 0.96, 0.18]), disc()])]),
        node("GotRow", rect((0, -290), (800, 60)), children=[
            node("DiamondGotText", stretch(), [text("", 40, WHITE, 4)])]),
        node("ClosedCard", rect((0, 150), (300, 300)), children=[
            node("Halo", rect((0, 0), (300, 300)), [image([1, 1, 1, 0.10]), disc()]),
            diamond("Gem", (0, 0), 200)]),
        node("OpenedCard", rect((0, 120), (520, 700)), [image([0.14, 0.40, 0.66, 1])], [
            node("Halo", rect((0, 60), (420, 420)), [image([1.0, 0.86, 0.42, 0.22]), disc()]),
            diamond("GemLeft", (-110, 20), 130), diamond("GemRight", (110, 20), 130), diamond("GemTop", (0, 110), 170),
            node("DiamondOpenedText", rect((0, -230), (480, 60)), [text("", 38, GOLD, 4)])],
             active=False),
        big_button("AdOpenBtn", (0, -470), GOLD, None, None, badge="AD",
                   caption_node=node("DiamondAdText", rect((44, 0), (440, 100)), [fitted("", 34, INK, 4)])),
        node("Sparkles", rect((0, 120), (600, 760)), children=[
            node("Spark%d" % i, rect(p, (s, s)), [image([1, 1, 1, 0.75]), disc(4)])
            for i, (p, s) in enumerate([((-250, 330), 26), ((240, 300), 20), ((-270, -240), 18), ((260, -300), 28)])])])


def song_card():
    listen = button("PlayMusicBtn", rect((170, 100), (96, 96)), [0.07, 0.06, 0.16, 0.85], [
        node("Ring", rect((0, 0), (80, 80)), [image(CYAN), ring(6, 40)]),
        node("Play", rect((4, 0), (36, 36)), [image(CYAN), disc(3)])], extra=[disc(32)])
    return node("SongCard", stretch(), children=[
        label("SongTitle", "Song card", 54, (0, 560), (800, 80), PINK, lang=L_SONG_CARD),
        node("SongCardFrame", rect((0, 120), (520, 700)), [image([0.36, 0.14, 0.40, 1])], [
            node("Frame", stretch(10, 10, 10, 10), [image([1, 1, 1, 0.18])], [
                node("Inner", stretch(4, 4, 4, 4), [image([0.36, 0.14, 0.40, 1])])]),
            label("NewSongText", english(L_SONG_FREE_PLAY), 36, (0, 290), (480, 56), GOLD, lang=L_SONG_FREE_PLAY),
            node("CoverFrame", rect((0, 40), (360, 360)), [image([1, 1, 1, 0.14]), disc()], [
                node("SongIconImage", rect((0, 0), (330, 330)), [image([0.55, 0.30, 0.70, 1]), disc()]),
                node("CoverHole", rect((0, 0), (52, 52)), [image(INK), disc(32)])]),
            listen,
            node("SongNameText", rect((0, -230), (480, 70)), [text("", 46, WHITE, 4)])]),
        big_button("StartBtn", (0, -470), CYAN, "Play now", L_PLAY_NOW)])


def package_card():
    return node("SongPackageCard", stretch(), children=[
        label("PackageCaption", "Song pack", 54, (0, 560), (800, 80), GOLD, lang=L_SONG_PACK),
        node("PackageFrame", rect((0, 120), (560, 720)), [image([0.22, 0.16, 0.48, 1])], [
            node("BackCard0", rect((-40, 20), (420, 560)), [image([0.36, 0.14, 0.40, 1])]) | {"transform": {"rotation": [0, 0, 8]}},
            node("BackCard1", rect((40, 20), (420, 560)), [image([0.10, 0.30, 0.52, 1])]) | {"transform": {"rotation": [0, 0, -8]}},
            node("FrontCard", rect((0, 0), (440, 600)), [image([0.16, 0.12, 0.36, 1])], [
                node("Frame", stretch(8, 8, 8, 8), [image([1, 1, 1, 0.16])], [
                    node("Inner", stretch(4, 4, 4, 4), [image([0.16, 0.12, 0.36, 1])])]),
                node("PackageTitleText", rect((0, 240), (420, 56)),
                     [text("", 36, GOLD, 4) | {"bestFit": True, "minSize": 22, "maxSize": 36}]),
                node("PackageSongsText", rect((0, -20), (400, 400)), [text("", 36, WHITE, 4)])])]),
        node("FxRect", rect((0, 120), (10, 10))),
        label("TapHint", "Tap to open", 30, (0, -370), (600, 50), MUTED, lang=L_TAP_TO_OPEN),
        big_button("OpenBtn", (0, -470), GOLD, "Open", L_OPEN)])


def cards_panel():
    counter = node("DiamondRect", rect((-150, -96), (230, 80), (1, 1)), [image([1, 1, 1, 0.10])], [
        diamond("DiamondIcon", (-70, 0), 48),
        node("DiamondNum", rect((30, 0), (140, 60)), [text("0", 40, CYAN, 3)])])
    close = button("CloseBtn", rect((96, -96), (90, 90), (0, 1)), [1, 1, 1, 0.14], [
        node("Cross0", rect((0, 0), (44, 8)), [image(WHITE)]) | {"transform": {"rotation": [0, 0, 45]}},
        node("Cross1", rect((0, 0), (44, 8)), [image(WHITE)]) | {"transform": {"rotation": [0, 0, -45]}}], extra=[disc(32)])
    decor = node("DiamondObj", rect((0, 120), (700, 800)), children=[
        diamond("Fly%d" % i, p, 44) for i, p in enumerate([(-300, 260), (300, 200), (-320, -120), (320, -200), (0, 420)])])
    get = button("GetBtn", rect((0, -700), (360, 100)), [1, 1, 1, 0.12], [
        label("Caption", "Collect", 38, (0, 0), (360, 90), WHITE, lang=L_COLLECT)])
    return {
        "name": "CardsPanel",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048], "matchWidthOrHeight": 0},
            {"type": "CardsPanelCtrl", "m_NeedAdapt": True},
        ],
        "children": [
            node("Background", stretch(), [image([0.04, 0.03, 0.10, 0.97], raycast=True)], [
                node("Glow", rect((0, 120), (1100, 1100)), [image([0.45, 0.26, 0.85, 0.16]), disc()])]),
            label("TitleText", "Reward", 60, (0, -96), (500, 90), GOLD, anchor=(0.5, 1), lang=L_REWARD),
            counter, close,
            node("Cards", stretch(), children=[diamond_card(), song_card(), package_card(), decor]),
            hand("HandObj", (270, -560), 20),
            hand("HandOneObj", (-270, -560), -20),
            get,
        ],
    }


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else TEMPLATES
    write("CardsPanel", cards_panel(), out)
