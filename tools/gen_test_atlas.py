#!/usr/bin/env python3
"""Writes assets/atlases/TestAtlas.png: a 64x32 picture, left half red, right half blue (the loader tests' atlas)."""
import os
import struct
import zlib

W, H = 64, 32


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


rows = b""
for _ in range(H):
    rows += b"\x00" + b"".join(b"\xff\x00\x00\xff" if x < W // 2 else b"\x00\x00\xff\xff" for x in range(W))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
out = os.path.join(os.path.dirname(__file__), "..", "assets", "atlases", "TestAtlas.png")
with open(out, "wb") as f:
    f.write(png)
