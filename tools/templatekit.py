"""Pieces shared by the template generators: scene nodes, mesh components and JSON files as the
asset loader reads them."""
import json


def node(name, comps=None, children=None, pos=None, rot=None, scale=None, rect=None):
    """A template node; only what is given is written."""
    n = {"name": name}
    t = {}
    if pos:
        t["position"] = pos
    if rot:
        t["rotation"] = rot
    if scale:
        t["scale"] = scale
    if t:
        n["transform"] = t
    if rect:
        n["rect"] = rect
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(desc, mat):
    """A procedural mesh and the renderer that draws it with a material."""
    return [{"type": "MeshFilter", "mesh": desc}, {"type": "MeshRenderer", "material": mat}]


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
