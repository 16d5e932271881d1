#!/usr/bin/env python3
"""Writes the chat templates: the main panel's chat page and its singer row, the chat toast, the chat
room and its two message bubbles.

Laid out for the 1024 x 2048 portrait canvas in the home screen's look (deep indigo, cyan, gold and
pink accents, round discs). The chat page fills the main panel's page area (1024 x 1708) with a title
over rows of 200 units. The toast is a card that slides down from above the top edge. The room has a
header with the singer, the messages in the middle and the question area along the bottom; when the
conversation is over the message list shrinks (by code) and the play button takes the freed space.
Bubbles size themselves from their text: the player's hang from the right, the singer's from the left
beside the singer's picture, 23 units below the top of their row (the row adds 46 to the bubble).

    python3 tools/gen_chat_templates.py              # rewrites assets/templates/
    python3 tools/gen_chat_templates.py --out DIR    # writes into DIR instead
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import (CLEAR, CYAN, GOLD, GREEN, INK, MUTED, PANEL, PINK, WHITE, bottom_band, disc, english, image,  # noqa: E402
                   local_text, node, pill, rect, ring, stretch, text, top_band, turned)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "templates")

# Language table rows (data/LangIds.h).
SINGERS = 1801
NEW_MESSAGE = 1802
TAP_TO_CHAT = 1803
ASK_A_QUESTION = 1804
PLAY_MY_SONG = 1805
ONLINE = 1806

ROW_H = 200           # a singer row
HEADER_H = 230        # the room's header
QUESTIONS_H = 560     # the room's question area
BUBBLE_TOP = 23       # half of the row's margin around a bubble
HEAD_PLACEHOLDER = [0.86, 0.84, 1.0, 1]   # a singer's picture until the cover arrives (covers are drawn through it)
DEEP = [0.16, 0.12, 0.34, 1]
SINGER_BUBBLE = [0.22, 0.19, 0.44, 1]
PLAYER_BUBBLE = [0.13, 0.55, 0.78, 1]


def bubble_glyph(name, pos, size, color, anchor=(0.5, 0.5)):
    """A speech bubble: a round body, a tail and three dots."""
    s = size / 100.0
    return node(name, rect(pos, (size, size), anchor), children=[
        node("Body", rect((0, 6 * s), (86 * s, 66 * s)), [image(color), disc(40)]),
        turned(node("Tail", rect((-22 * s, -26 * s), (22 * s, 22 * s)), [image(color)]), 45)] + [
        node("Dot%d" % i, rect(((i - 1) * 20 * s, 6 * s), (11 * s, 11 * s)), [image(INK), disc(16)]) for i in range(3)])


def head(name, pos, size, anchor=(0, 0.5), ring_color=CYAN, children=()):
    """A singer's picture: a ringed disc; the picture itself is the "HeadImage" inside it."""
    return node(name, rect(pos, (size, size), anchor), [image(ring_color), ring(5)], [
        node("HeadImage", rect((0, 0), (size - 14, size - 14)), [image(HEAD_PLACEHOLDER), disc()])] + list(children))


def scrolling_name(name, pos, box, size, color, anchor=(0, 0.5)):
    return node(name, rect(pos, box, anchor, (0, 0.5)), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
        node("NameText", rect((0, 0), box), [dict(text("", size, color, 3), richText=False),
                                             {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])])


def canvas(ctrl):
    return [{"type": "Canvas"},
            {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1024, 2048], "matchWidthOrHeight": 0},
            ctrl]


# ---------------------------------------------------------------- chat page

def singer_row():
    fields = {"type": "ChatSingerItem", "m_Btn": "Bg", "m_HeadIamge": "Bg/Head/HeadImage", "m_SingerText": "Bg/NameMask",
              "m_GreenPoint": "Bg/Head/GreenPoint"}
    return {"name": "ChatSingerItem", "rect": rect((0, 0), (0, ROW_H), (0, 1), (0.5, 1), (1, 1)), "components": [fields],
            "children": [
                node("Bg", stretch(28, 12, 28, 12), [image([1, 1, 1, 0.07], raycast=True), {"type": "UIButton"}], [
                    node("Sheen", stretch(0, 88, 0, 0), [image([1, 1, 1, 0.04])]),
                    head("Head", (110, 0), 150, children=[
                        node("GreenPoint", rect((52, 52), (44, 44)), [image(INK), disc(32)], [
                            node("Dot", rect((0, 0), (32, 32)), [image(GREEN), disc(32)])])]),
                    scrolling_name("NameMask", (214, 28), (520, 62), 44, WHITE),
                    node("OnlineDot", rect((228, -32), (18, 18), (0, 0.5)), [image(GREEN), disc(16)]),
                    local_text("StatusText", TAP_TO_CHAT, 30, rect((250, -32), (480, 44), (0, 0.5), (0, 0.5)), MUTED, 3),
                    node("Go", rect((-96, 0), (108, 108), (1, 0.5)), [image(CYAN), disc()], [
                        bubble_glyph("Glyph", (0, 0), 66, INK)])])]}


def chat_page():
    return {"name": "ChatPanel", "rect": stretch(),
            "components": [{"type": "ChatPanel", "m_Scroller": "SingerList", "m_SingerItem": "ChatSingerItem"}],
            "children": [
                node("Header", top_band(140), children=[
                    bubble_glyph("Glyph", (96, -4), 84, CYAN, anchor=(0, 0.5)),
                    local_text("TitleText", SINGERS, 56, rect((156, -4), (600, 80), (0, 0.5), (0, 0.5)), WHITE, 3),
                    node("TitleLine", rect((156, -50), (120, 6), (0, 0.5), (0, 0.5)), [image(PINK)])]),
                node("SingerList", stretch(top=150), [image(CLEAR, raycast=True)]),
                node("ListFade", rect((0, -150), (0, 6), (0, 1), (0.5, 1), (1, 1)), [image([1, 1, 1, 0.08])])]}


# ---------------------------------------------------------------- toast

def toast():
    card = node("Rect", rect((0, 130), (960, 250), (0.5, 1)), [image([0.12, 0.10, 0.28, 0.98], raycast=True), {"type": "UIButton"}], [
        node("Edge", top_band(6), [image(CYAN)]),
        head("Head", (-350, -6), 170, anchor=(0.5, 0.5)),
        node("NewDot", rect((-240, 84), (18, 18)), [image(PINK), disc(16)]),
        local_text("NewMessageText", NEW_MESSAGE, 28, rect((-222, 84), (300, 40), (0.5, 0.5), (0, 0.5)), PINK, 3),
        local_text("TapText", TAP_TO_CHAT, 28, rect((440, 84), (320, 40), (0.5, 0.5), (1, 0.5)), CYAN, 5),
        scrolling_name("SingerText", (-246, 38), (560, 56), 42, GOLD, anchor=(0.5, 0.5)),
        node("MessageText", rect((-246, -48), (590, 112), (0.5, 0.5), (0, 0.5)),
             [dict(text("", 31, WHITE, 0, "Wrap"), bestFit=True, minSize=22, maxSize=31), {"type": "LocalTextCommon", "m_LangId": 0}]),
        node("Go", rect((400, -48), (76, 76)), [image(CYAN), disc()], [
            turned(node("ArrowTop", rect((4, 8), (28, 8)), [image(INK)]), -45),
            turned(node("ArrowBottom", rect((4, -8), (28, 8)), [image(INK)]), 45)])])
    return {"name": "ChatNotificationPanel",
            "components": canvas({"type": "ChatNotificationPanelCtrl", "Rect": "Rect", "ChatBtn": "Rect",
                                  "HeadImage": "Rect/Head/HeadImage", "SingerText": "Rect/SingerText",
                                  "MessageText": "Rect/MessageText"}),
            "children": [card]}


# ---------------------------------------------------------------- chat room

def question_item(i):
    return node("QuestionItem%d" % i, rect((0, -130 - 142 * i), (900, 120), (0.5, 1)),
                [image([0.20, 0.17, 0.40, 1], raycast=True), {"type": "UIButton"},
                 {"type": "ChatRoomQuestionItem", "m_Btn": "QuestionItem%d" % i, "m_Text": "Text"}], [
        node("LeftCap", rect((-450, 0), (120, 120)), [image([0.20, 0.17, 0.40, 1]), disc(48)]),
        node("RightCap", rect((450, 0), (120, 120)), [image([0.20, 0.17, 0.40, 1]), disc(48)]),
        node("Mark", rect((-420, 0), (44, 44)), [image(CYAN), ring(5, 32)], [
            node("Dot", rect((0, 0), (14, 14)), [image(CYAN), disc(16)])]),
        node("Text", rect((30, 0), (800, 104)),
             [dict(text("", 34, WHITE, 3, "Wrap"), bestFit=True, minSize=22, maxSize=34), {"type": "LocalTextCommon", "m_LangId": 0}])])


def room_header():
    return node("Header", top_band(HEADER_H), [image([0.05, 0.04, 0.12, 0.94], raycast=True)], [
        node("ClsoeBtn", rect((80, -10), (104, 104), (0, 0.5)), [image([1, 1, 1, 0.14], raycast=True), disc(), {"type": "UIButton"}], [
            turned(node("ArrowTop", rect((-4, 12), (40, 10)), [image(WHITE)]), 45),
            turned(node("ArrowBottom", rect((-4, -12), (40, 10)), [image(WHITE)]), -45)]),
        head("Head", (240, -10), 150, ring_color=GOLD),
        scrolling_name("SingerText", (334, 24), (560, 66), 50, WHITE),
        node("OnlineDot", rect((346, -36), (20, 20), (0, 0.5)), [image(GREEN), disc(16)]),
        local_text("OnlineText", ONLINE, 32, rect((370, -36), (400, 46), (0, 0.5), (0, 0.5)), GREEN, 3),
        bubble_glyph("Glyph", (-80, -10), 80, [1, 1, 1, 0.22], anchor=(1, 0.5)),
        node("HeaderLine", bottom_band(4), [image(PINK)])])


def play_offer():
    """The song offer that follows the conversation: one big gold button."""
    return node("PlayBtn", rect((0, 420), (680, 170), (0.5, 0)), [image(CLEAR, raycast=True), {"type": "UIButton"}], [
        pill("Button", (0, 0), (680, 170), GOLD, children=[
            node("PlayDisc", rect((-250, 0), (112, 112)), [image(INK), disc()], [
                turned(node("Triangle", rect((6, 0), (44, 44)), [image(GOLD), disc(3)]), 0)]),
            local_text("PlayText", PLAY_MY_SONG, 50, rect((60, 0), (470, 100)), INK)]),
    ], active=False)


def room():
    ctrl = {"type": "ChatRoomPanelCtrl", "m_NeedAdapt": True, "ClsoeBtn": "Header/ClsoeBtn", "HeadImage": "Header/Head/HeadImage",
            "SingerText": "Header/SingerText", "QuestionParentObj": "QuestionArea",
            "QuestionItemList": "QuestionArea/QuestionItemList", "PlayBtn": "PlayBtn",
            "ChatScroll": "ChatArea/ChatScrollRect", "ChatScrollRect": "ChatArea/ChatScrollRect"}
    scroll = node("ChatScrollRect", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                     "anchoredPosition": [0, -5], "sizeDelta": [0, 2]},
                  [image(CLEAR, raycast=True),
                   {"type": "ChatRoomContentScroll", "m_Item": "ChatRoomItem", "m_SingerItem": "ChatRoomSingerItem"}])
    questions = node("QuestionArea", bottom_band(QUESTIONS_H), [image([0.09, 0.08, 0.21, 0.97], raycast=True)], [
        node("Edge", top_band(4), [image([1, 1, 1, 0.10])]),
        local_text("AskText", ASK_A_QUESTION, 30, rect((0, -38), (900, 44), (0.5, 1)), MUTED),
        node("QuestionItemList", stretch(), children=[question_item(i) for i in range(3)])])
    return {"name": "ChatRoomPanel", "components": canvas(ctrl), "children": [
        node("Background", stretch(), [image(INK, raycast=True)], [
            node("Glow", rect((0, -700), (1100, 1100), (0.5, 1)), [image([0.35, 0.22, 0.70, 0.10]), disc()]),
            node("LowGlow", rect((-360, 300), (700, 700), (0.5, 0)), [image([0.22, 0.86, 0.96, 0.05]), disc()])]),
        node("ChatArea", stretch(top=HEADER_H, bottom=QUESTIONS_H), children=[scroll]),
        questions, play_offer(), room_header()]}


# ---------------------------------------------------------------- bubbles

def bubble_cell(name, fields, bubble, extra):
    return {"name": name, "rect": rect((0, 0), (0, 200), (0, 1), (0.5, 1), (1, 1)), "components": [fields],
            "children": extra + [bubble]}


def bubble(color, anchor, pos):
    return node("Bubble", rect(pos, (200, 100), anchor, anchor), [image(color)], [
        node("Text", rect((0, 0), (100, 50), (0, 1), (0, 1)),
             [text("", 36, WHITE, 0, "Wrap"), {"type": "LocalTextCommon", "m_LangId": 0}])])


def player_bubble():
    fields = {"type": "ChatRoomItem", "m_MessageText": "Bubble/Text", "m_LayoutGroupRect": "Bubble",
              "m_MaxTextWidth": 600, "m_Padding": [36, 36, 24, 24]}
    tail = turned(node("Tail", rect((-60, -BUBBLE_TOP - 34), (34, 34), (1, 1)), [image(PLAYER_BUBBLE)]), 45)
    return bubble_cell("ChatRoomItem", fields, bubble(PLAYER_BUBBLE, (1, 1), (-60, -BUBBLE_TOP)), [tail])


def singer_bubble():
    fields = {"type": "ChatRoomSingerItem", "m_MessageText": "Bubble/Text", "m_LayoutGroupRect": "Bubble",
              "m_HeadImage": "Head/HeadImage", "m_MaxTextWidth": 600, "m_Padding": [36, 36, 24, 24]}
    face = node("Head", rect((90, -BUBBLE_TOP - 50), (104, 104), (0, 1)), [image(GOLD), ring(4)], [
        node("HeadImage", rect((0, 0), (92, 92)), [image(HEAD_PLACEHOLDER), disc()])])
    tail = turned(node("Tail", rect((170, -BUBBLE_TOP - 34), (34, 34), (0, 1)), [image(SINGER_BUBBLE)]), 45)
    return bubble_cell("ChatRoomSingerItem", fields, bubble(SINGER_BUBBLE, (0, 1), (170, -BUBBLE_TOP)), [face, tail])


def write(out, name, data):
    with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT, help="folder the templates are written to")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write(args.out, "ChatPanel", chat_page())
    write(args.out, "ChatSingerItem", singer_row())
    write(args.out, "ChatNotificationPanel", toast())
    write(args.out, "ChatRoomPanel", room())
    write(args.out, "ChatRoomItem", player_bubble())
    write(args.out, "ChatRoomSingerItem", singer_bubble())
