#!/usr/bin/env python3
"""Writes the settings templates: the main panel's settings page, the language screen and its row, the
rating panel and the tuning panel.

Laid out for the 1024 x 2048 portrait canvas in the home screen's look (deep indigo, cyan, gold and pink
accents, round discs). The settings page fills the main panel's page area with one card per setting; the
language, rating and tuning screens are panels of their own. Every fixed label is a row of the language
table in the player's language and that language's font, shrunk where it would not fit its box, and shown
in English until the table is read; the texts set by code (language names, the version, the
tuning titles) start empty.

    python3 tools/gen_settings_templates.py              # rewrites assets/templates/
    python3 tools/gen_settings_templates.py --out DIR    # writes into DIR instead
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import (CLEAR, CYAN, GOLD, INK, MUTED, PINK, WHITE, disc, english, image, node, rect, ring, star,  # noqa: E402
                   stretch, text, turned, write)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "templates")

# Language table rows (data/LangIds.h).
SETTINGS = 1103
VIBRATION, SOUND, LANGUAGE, RATE_US, TERMS, PRIVACY, VERSION, ON, OFF = 1901, 1902, 1903, 1904, 1905, 1906, 1907, 1908, 1909
CHOOSE_LANGUAGE, ENJOYING, TAP_A_STAR, RATING_HELPS, NOT_NOW = 1910, 1911, 1912, 1913, 1914
TUNING = 2201
BEAT_DETECTOR, CLASSIC, PRECISE, AUDIO_OFFSET = 3101, 3102, 3103, 3104

# The tuning values, in the panel's order (the pair names its code finds the widgets by).
PAIRS = ["ActorSpeed", "Gravity", "ActorMaxY", "NoteJumpAnim", "MusicBPM", "NoteSpeed", "NoteSpeedUpOffset", "NoteMaxX",
         "CameraFollowSpeed", "CameraMoveDis", "AudioVisualRange", "AudioUpLerp", "ChangeColorTime"]

CARD = [1, 1, 1, 0.07]
DEEP = [0.16, 0.12, 0.34, 1]
ROW_H = 126
ROW_GAP = 16
FIRST_ROW = 150
TITLE_HEIGHT = 150
LANGUAGE_ROW = 130


def local_text(name, lang_id, size, r, color=WHITE, alignment=4):
    """A label of the language table in the player's language and its font, shrunk to fit its box."""
    return node(name, r, [text(english(lang_id), size, color, alignment, "Wrap"),
                          {"type": "LocalTextMeshCommon", "m_LangId": lang_id}])


def chevron(color=MUTED):
    return node("Chevron", rect((-64, 0), (40, 40), (1, 0.5)), children=[
        turned(node("Top", rect((0, 8), (26, 7)), [image(color)]), -45),
        turned(node("Bottom", rect((0, -8), (26, 7)), [image(color)]), 45)])


def cross(size, thickness, color):
    return [turned(node("Bar%d" % i, rect((0, 0), (size, thickness)), [image(color)]), deg) for i, deg in ((0, 45), (1, -45))]


def close_button(name="CloseBtn", pos=(-90, -6)):
    return node(name, rect(pos, (100, 100), (1, 0.5)), [image([1, 1, 1, 0.14], raycast=True), disc(), {"type": "UIButton"}],
                cross(46, 8, WHITE))


# ---------------------------------------------------------------- glyphs for the cards' discs

def glyph_disc(color, children):
    return node("Icon", rect((96, 0), (88, 88), (0, 0.5)), [image(color), disc()], children)


def vibration_glyph():
    return glyph_disc(PINK, [node("Phone", rect((0, 0), (30, 50)), [image(INK)]),
                             node("WaveL", rect((-26, 0), (6, 30)), [image(INK)]),
                             node("WaveR", rect((26, 0), (6, 30)), [image(INK)])])


def sound_glyph():
    return glyph_disc(CYAN, [node("Box", rect((-12, 0), (16, 22)), [image(INK)]),
                             turned(node("Cone", rect((0, 0), (24, 24)), [image(INK)]), 45),
                             node("Wave", rect((20, 0), (28, 28)), [image(INK), ring(4, 24)])])


def globe_glyph(color=GOLD):
    return glyph_disc(color, [node("Globe", rect((0, 0), (54, 54)), [image(INK), ring(6, 40)]),
                              node("Meridian", rect((0, 0), (20, 54)), [image(INK), ring(5, 32)]),
                              node("Equator", rect((0, 0), (54, 5)), [image(INK)])])


def star_glyph():
    return glyph_disc(GOLD, [node("Core", rect((0, 0), (40, 40)), [image(INK), disc(5)])])


def page_glyph(color):
    return glyph_disc(color, [node("Sheet", rect((0, 0), (38, 50)), [image(INK)]),
                              node("Line0", rect((0, 10), (24, 5)), [image(color)]),
                              node("Line1", rect((0, 0), (24, 5)), [image(color)]),
                              node("Line2", rect((0, -10), (24, 5)), [image(color)])])


def beat_glyph():
    bars = [node("Bar%d" % i, rect((-21 + 14 * i, 0), (9, h)), [image(INK)]) for i, h in enumerate((20, 44, 30, 52))]
    return glyph_disc(PINK, bars)


def clock_glyph():
    return glyph_disc(CYAN, [node("Face", rect((0, 0), (54, 54)), [image(INK), ring(6, 40)]),
                             node("Hand", rect((0, 8), (6, 20)), [image(INK)]),
                             node("Hand2", rect((8, 0), (20, 6)), [image(INK)])])


def info_glyph():
    return glyph_disc(MUTED, [node("Dot", rect((0, 16), (12, 12)), [image(INK), disc(16)]),
                              node("Stem", rect((0, -8), (10, 30)), [image(INK)])])


# ---------------------------------------------------------------- the settings page

def row_rect(i):
    return rect((0, -(FIRST_ROW + i * (ROW_H + ROW_GAP)) - ROW_H / 2), (-80, ROW_H), (0, 1), None, (1, 1))


def card(name, i, lang_id, icon, right=(), button=False):
    comps = [image(CARD, raycast=button)] + ([{"type": "UIButton"}] if button else [])
    return node(name, row_rect(i), comps, [
        icon,
        local_text("Label", lang_id, 42, rect((164, 0), (480, 70), (0, 0.5), (0, 0.5)), WHITE, 3)] + list(right))


def switch(name, on_lang=ON, off_lang=OFF, width=170):
    """A two-look switch: a cyan track with its knob on the right when on, a grey one with the knob left."""
    h = 76
    knob = h - 14

    def look(look_name, track, knob_x, knob_color, lang_id, caption_color, caption_x):
        return node(look_name, stretch(), children=[
            node("Track", rect((0, 0), (width - h, h)), [image(track)], [
                node("LeftEnd", rect((-(width - h) / 2, 0), (h, h)), [image(track), disc(40)]),
                node("RightEnd", rect(((width - h) / 2, 0), (h, h)), [image(track), disc(40)])]),
            local_text("State", lang_id, 26, rect((caption_x, 0), (width - knob - 20, 40)), caption_color),
            node("Knob", rect((knob_x, 0), (knob, knob)), [image(knob_color), disc(40)])])

    return node(name, rect((-60 - width / 2, 0), (width, h), (1, 0.5)), [image(CLEAR, raycast=True), {"type": "UIButton"},
                                                                        {"type": "ButtonTransition"}], [
        look("m_NormalRect", [0.30, 0.28, 0.44, 1], -(width - knob) / 2 + 7, MUTED, off_lang, MUTED, knob / 2),
        look("m_SelectedRect", CYAN, (width - knob) / 2 - 7, WHITE, on_lang, INK, -knob / 2)])


def choice(name, normal_lang, selected_lang, width=250):
    """Two words in one pill, the chosen one lit: classic (normal look) or precise (selected look)."""
    h = 76

    def look(look_name, lit_left):
        lit = [0.22, 0.86, 0.96, 1]
        half = width / 2
        return node(look_name, stretch(), [image([0.30, 0.28, 0.44, 1])], [
            node("Lit", rect(((-half / 2) if lit_left else (half / 2), 0), (half, h)), [image(lit)]),
            local_text("Left", normal_lang, 24, rect((-half / 2, 0), (half - 8, 40)), INK if lit_left else MUTED),
            local_text("Right", selected_lang, 24, rect((half / 2, 0), (half - 8, 40)), MUTED if lit_left else INK)])

    return node(name, rect((-60 - width / 2, 0), (width, h), (1, 0.5)), [image(CLEAR, raycast=True), {"type": "UIButton"},
                                                                        {"type": "ButtonTransition"}], [
        look("m_NormalRect", True), look("m_SelectedRect", False)])


def rating_stars():
    return node("Stars", rect((-250, 0), (200, 40), (1, 0.5)), children=[
        node("Star%d" % i, rect((-80 + 40 * i, 0), (30, 30)), [image(GOLD), disc(5)]) for i in range(5)])


def setting_page():
    fields = {"type": "SettingPanel",
              "m_VibrationSwitchBtn": "VibrationCard/m_VibrationSwitchBtn", "m_SoundSwitchBtn": "SoundCard/m_SoundSwitchBtn",
              "m_BeatDetectorBtn": "BeatDetectorCard/m_BeatDetectorBtn", "m_LanguageBtn": "LanguageCard",
              "m_LanguageNameText": "LanguageCard/LanguageName", "m_ScoreBtn": "RateCard", "m_UserAgreementBtn": "TermsCard",
              "m_PrivacyAgreementBtn": "PrivacyCard", "m_CalibrationBtn": "CalibrationCard", "m_VersionBtn": "VersionCard",
              "m_VersionNumText": "VersionCard/VersionNum"}
    cards = [
        card("VibrationCard", 0, VIBRATION, vibration_glyph(), [switch("m_VibrationSwitchBtn")]),
        card("SoundCard", 1, SOUND, sound_glyph(), [switch("m_SoundSwitchBtn")]),
        card("LanguageCard", 2, LANGUAGE, globe_glyph(), [
            node("LanguageName", rect((-110, 0), (320, 60), (1, 0.5), (1, 0.5)), [text("", 36, CYAN, 5)]), chevron()],
             button=True),
        card("RateCard", 3, RATE_US, star_glyph(), [rating_stars(), chevron()], button=True),
        card("TermsCard", 4, TERMS, page_glyph(CYAN), [chevron()], button=True),
        card("PrivacyCard", 5, PRIVACY, page_glyph(PINK), [chevron()], button=True),
        card("BeatDetectorCard", 6, BEAT_DETECTOR, beat_glyph(), [choice("m_BeatDetectorBtn", CLASSIC, PRECISE)]),
        card("VersionCard", 7, VERSION, info_glyph(), [
            node("VersionNum", rect((-60, 0), (300, 60), (1, 0.5), (1, 0.5)), [text("", 36, MUTED, 5)])], button=True),
        # Last, so that the page has no gap while the calibration screen is not built in.
        card("CalibrationCard", 8, AUDIO_OFFSET, clock_glyph(), [chevron()], button=True),
    ]
    header = [
        local_text("Title", SETTINGS, 60, rect((60, -70), (700, 90), (0, 1), (0, 0.5)), WHITE, 3),
        node("TitleLine", rect((60, -120), (120, 6), (0, 1), (0, 0.5)), [image(CYAN)]),
        node("Glow", rect((300, -200), (700, 700), (0.5, 1)), [image([0.35, 0.22, 0.70, 0.10]), disc()]),
    ]
    return {"name": "SettingPanel", "rect": stretch(), "components": [fields], "children": header + cards}


# ---------------------------------------------------------------- the language screen

def title_bar(lang_id, icon):
    return node("TitleBar", rect((0, 0), (0, TITLE_HEIGHT), (0, 1), (0.5, 1), (1, 1)), [image([0.05, 0.04, 0.12, 0.92])], [
        icon,
        local_text("TitleText", lang_id, 56, rect((170, -6), (620, 80), (0, 0.5), (0, 0.5)), WHITE, 3),
        node("TitleLine", rect((170, -54), (120, 6), (0, 0.5), (0, 0.5)), [image(CYAN)]),
        close_button()])


def panel_root(name, ctrl, children, background=True):
    comps = [{"type": "Canvas"},
             {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048], "matchWidthOrHeight": 0},
             ctrl]
    back = [node("Background", stretch(), [image(INK, raycast=True)], [
        node("Glow", rect((0, -300), (1000, 1000), (0.5, 1)), [image([0.35, 0.22, 0.70, 0.12]), disc()]),
        node("LowGlow", rect((380, 260), (700, 700), (0.5, 0)), [image([1.0, 0.36, 0.62, 0.06]), disc()])])] if background else []
    return {"name": name, "components": comps, "children": back + children}


def language_panel():
    lst = node("ListRect", stretch(top=TITLE_HEIGHT + 30, bottom=40), [{"type": "LanguageScrolled", "m_Scrolled": "List",
                                                                       "m_Item": "LanguageItem"}], [
        node("List", stretch(), [image(CLEAR, raycast=True)])])
    icon = globe_glyph()
    icon["rect"] = rect((84, -6), (92, 92), (0, 0.5))
    return panel_root("LanguagePanel", {"type": "LanguagePanelCtrl", "m_NeedAdapt": True, "CloseBtn": "TitleBar/CloseBtn",
                                        "LanguageScrolled": "ListRect"}, [lst, title_bar(CHOOSE_LANGUAGE, icon)])


def language_item():
    mark = node("Mark", rect((-80, 0), (64, 64), (1, 0.5)), [image(CYAN), disc()], [
        turned(node("Short", rect((-10, -2), (20, 7)), [image(INK)]), -45),
        turned(node("Long", rect((6, 2), (34, 7)), [image(INK)]), 50)])
    return {"name": "LanguageItem", "rect": rect((0, 0), (0, LANGUAGE_ROW), (0, 1), (0.5, 1), (1, 1)),
            "components": [{"type": "LanguageItem", "m_SwitchBtn": "SwitchBtn", "m_Text": "SwitchBtn/NameText"}],
            "children": [node("SwitchBtn", stretch(40, 10, 40, 10), [image(CLEAR, raycast=True), {"type": "UIButton"},
                                                                     {"type": "ButtonTransition"}], [
                node("m_NormalRect", stretch(), [image(CARD)], [
                    node("Ring", rect((-80, 0), (56, 56), (1, 0.5)), [image([1, 1, 1, 0.25]), ring(4, 40)])]),
                node("m_SelectedRect", stretch(), [image([0.22, 0.86, 0.96, 0.20])], [
                    node("Accent", rect((0, 0), (10, 0), (0, 0), (0, 0.5), (0, 1)), [image(CYAN)]), mark]),
                node("NameText", rect((60, 0), (700, 80), (0, 0.5), (0, 0.5)), [text("", 46, WHITE, 3)])])]}


# ---------------------------------------------------------------- the rating panel

def dim_star(size):
    return node("Look", rect((0, 0), (size, size)), [image([0.30, 0.28, 0.44, 1]), disc()], [
        node("Core", rect((0, 0), (size * 0.56, size * 0.56)), [image([0.40, 0.38, 0.56, 1]), disc()])])


def star_toggle(i, x, size=132):
    lit = star("Look", (0, 0), size)
    return node("Star%d" % (i + 1), rect((x, 0), (size, size)), [image(CLEAR, raycast=True), {"type": "UIButton"},
                                                                 {"type": "ButtonTransition"}], [
        node("m_NormalRect", stretch(), children=[dim_star(size)]),
        node("m_SelectedRect", stretch(), children=[lit])])


def evaluation_panel():
    w, h = 900, 980
    stars = node("Stars", rect((0, -80), (w - 60, 160)), children=[star_toggle(i, -320 + 160 * i) for i in range(5)])
    medal = star("Medal", (0, h / 2 - 150), 180)
    card_node = node("Card", rect((0, 0), (w, h)), [image(DEEP, raycast=True)], [
        node("Glow", rect((0, h / 2 - 150), (420, 420)), [image([1.0, 0.8, 0.26, 0.12]), disc()]),
        medal,
        local_text("TitleText", ENJOYING, 56, rect((0, 150), (w - 80, 80)), WHITE),
        local_text("TapText", TAP_A_STAR, 36, rect((0, 70), (w - 80, 56)), CYAN),
        stars,
        local_text("HelpText", RATING_HELPS, 30, rect((0, -210), (w - 120, 90)), MUTED),
        node("NotNowBtn", rect((0, -360), (420, 100)), [image([1, 1, 1, 0.12], raycast=True), {"type": "UIButton"}], [
            local_text("Caption", NOT_NOW, 38, rect((0, 0), (400, 80)), WHITE)]),
        close_button(pos=(-70, -70)) | {"rect": rect((-70, -70), (100, 100), (1, 1))}])
    ctrl = {"type": "EvaluationPanelCtrl", "m_Mask": True, "CloseBtn": "Card/CloseBtn", "NotNowBtn": "Card/NotNowBtn",
            "StarToggleList": ["Card/Stars/Star%d" % (i + 1) for i in range(5)]}
    return panel_root("EvaluationPanel", ctrl, [card_node], background=False)


# ---------------------------------------------------------------- the tuning panel

def tuning_row(i, pair):
    top = TITLE_HEIGHT + 30 + i * 134
    field = node(pair + "_InputField", rect((0, -top - 88), (-100, 64), (0, 1), (0.5, 0.5), (1, 1)),
                 [image([1, 1, 1, 0.10], raycast=True), {"type": "InputField", "characterLimit": 24}], [
                     node("Placeholder", stretch(20, 0, 20, 0), [text("", 32, MUTED, 3)]),
                     node("Text", stretch(20, 0, 20, 0), [dict(text("", 32, WHITE, 3), richText=False)])])
    title = node(pair + "_TitleText", rect((0, -top - 26), (-100, 52), (0, 1), (0.5, 0.5), (1, 1)),
                 [dict(text("", 28, CYAN, 3, "Wrap"), richText=False, bestFit=True, minSize=16, maxSize=28)])
    return [title, field]


def debugging_panel():
    rows = [part for i, pair in enumerate(PAIRS) for part in tuning_row(i, pair)]
    icon = clock_glyph()
    icon["rect"] = rect((84, -6), (92, 92), (0, 0.5))
    return panel_root("DebuggingPanel", {"type": "DebuggingPanelCtrl", "m_NeedAdapt": True, "CloseBtn": "TitleBar/CloseBtn"},
                      [node("Rows", stretch(), children=rows), title_bar(TUNING, icon)])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT, help="folder the templates are written to")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write("SettingPanel", setting_page(), args.out)
    write("LanguagePanel", language_panel(), args.out)
    write("LanguageItem", language_item(), args.out)
    write("EvaluationPanel", evaluation_panel(), args.out)
    write("DebuggingPanel", debugging_panel(), args.out)
