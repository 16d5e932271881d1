"""Pieces shared by the generators of UI templates (panels and list cells on the 1024 x 2048 portrait
canvas): rectangles, images, discs and rings, texts, localised labels, and the game's colours."""
import json
import os

INK = [0.07, 0.06, 0.16, 1]
PANEL = [0.11, 0.10, 0.24, 0.96]
GOLD = [1.0, 0.8, 0.26, 1]
CYAN = [0.22, 0.86, 0.96, 1]
PINK = [1.0, 0.36, 0.62, 1]
GREEN = [0.36, 0.90, 0.52, 1]
WHITE = [1, 1, 1, 1]
MUTED = [0.72, 0.70, 0.86, 1]
CLEAR = [0, 0, 0, 0]

TEMPLATES = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch(left=0, bottom=0, right=0, top=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2], "sizeDelta": [-(left + right), -(bottom + top)]}


def top_band(height, y=0):
    """Full width, `height` tall, its top `y` below the parent's top."""
    return rect((0, -y), (0, height), (0, 1), (0.5, 1), (1, 1))


def bottom_band(height, y=0):
    return rect((0, y), (0, height), (0, 0), (0.5, 0), (1, 0))


def image(color, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    c.update(extra)
    return c


def disc(segments=64):
    return {"type": "CircleImage", "fill": True, "segements": segments}


def ring(thickness, segments=64):
    return {"type": "CircleImage", "fill": False, "thickness": thickness, "segements": segments}


def text(value, size, color=WHITE, alignment=4, overflow="Overflow"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": color,
            "horizontalOverflow": overflow, "verticalOverflow": "Overflow", "raycastTarget": False}


def local(lang_id):
    return {"type": "LocalTextCommon", "m_LangId": lang_id}


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def fitted(value, size, color=WHITE, alignment=4):
    """A text that shrinks (to half its size at most) rather than spill out of its box: a label whose
    length depends on the language."""
    t = text(value, size, color, alignment)
    t.update({"bestFit": True, "minSize": max(10, size // 2), "maxSize": size})
    return t


def label(name, value, size, pos=(0, 0), box=(400, 60), color=WHITE, alignment=4, anchor=(0.5, 0.5), lang=None):
    """A text; with `lang` it shows that row of the language table (`value` is its English text) and
    fits its box in every language."""
    comps = [fitted(value, size, color, alignment) if lang else text(value, size, color, alignment)]
    if lang:
        comps.append(local(lang))
    return node(name, rect(pos, box, anchor), comps)


def scrolling_text(mask_name, text_name, pos, size, font, color, anchor=(0.5, 1), pivot=(0.5, 1), align=4):
    return node(mask_name, rect(pos, size, anchor, pivot), [{"type": "RectMask2D"}, {"type": "TextAutoScrolling"}], [
        node(text_name, rect((0, 0), size), [text("", font, color, align), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])])


def star(name, pos, size):
    """A gold disc with a paler heart and a glint: reads as a star medal at this size."""
    return node(name, rect(pos, (size, size)), [image(GOLD), disc()], [
        node("Core", rect((0, 0), (size * 0.56, size * 0.56)), [image([1.0, 0.92, 0.55, 1]), disc()]),
        node("Shine", rect((-size * 0.2, size * 0.2), (size * 0.2, size * 0.2)), [image([1, 1, 1, 0.85]), disc(16)])])


def diamond(name, pos, size, color=CYAN):
    """A cut gem: a square turned on its corner with a bright facet."""
    return node(name, rect(pos, (size, size)), [image(color), disc(4)], [
        node("Facet", rect((0, size * 0.14), (size * 0.5, size * 0.28)), [image([1, 1, 1, 0.55]), disc(4)])])


def english(lang_id):
    """The English text of a language-table row: what a label shows before the table is read."""
    with open(os.path.join(TEMPLATES, "..", "tables", "Lang.json"), encoding="utf-8-sig") as f:
        for row in json.load(f):
            if row["id"] == lang_id:
                return row["EN"]
    raise KeyError(lang_id)


def local_text(name, lang_id, size, r, color=WHITE, alignment=4):
    return node(name, r, [text(english(lang_id), size, color, alignment), {"type": "LocalTextCommon", "m_LangId": lang_id}])


def turned(n, degrees):
    n["transform"] = {"rotation": [0, 0, degrees]}
    return n


def pill(name, pos, size, color, anchor=(0.5, 0.5), components=(), children=(), raycast=False):
    """A bar with round ends: a middle piece and a disc at each end."""
    w, h = size
    ends = [node("LeftEnd", rect((-(w - h) / 2, 0), (h, h)), [image(color), disc(48)]),
            node("RightEnd", rect(((w - h) / 2, 0), (h, h)), [image(color), disc(48)])]
    return node(name, rect(pos, (w - h, h), anchor), [image(color, raycast=raycast)] + list(components),
                ends + list(children))


def write(name, data, out=TEMPLATES):
    path = os.path.join(out, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
