#!/usr/bin/env python3
"""Writes the tiny pictures the node tests read. Run it here after changing a size; the files are
committed so the tests need no generator. PNGs are complete one-colour pictures; the JPEG is a
header only (markers up to the frame header), which is all the size reader looks at."""
import struct
import zlib


def png(name, width, height, rgba=None):
    """RGBA of one colour, or (rgba None) a white one-bit grey picture, which stays tiny when large."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    if rgba is None:
        depth, colour_type, row = 1, 0, b"\x00" + b"\xff" * ((width + 7) // 8)
    else:
        depth, colour_type, row = 8, 6, b"\x00" + bytes(rgba) * width
    body = b"\x89PNG\r\n\x1a\n"
    body += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
    body += chunk(b"IDAT", zlib.compress(row * height, 9))
    body += chunk(b"IEND", b"")
    open(name, "wb").write(body)


def jpeg_header(name, width, height):
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
    comment = b"\xff\xfe" + struct.pack(">H", 2 + 5) + b"tests"
    sof0 = b"\xff\xc0" + struct.pack(">HBHHB", 8 + 3, 8, height, width, 1) + b"\x01\x11\x00"
    open(name, "wb").write(b"\xff\xd8" + app0 + comment + sof0 + b"\xff\xd9")


png("box_40x30.png", 40, 30)
png("panel_90x60.png", 90, 60, (40, 80, 160, 255))
png("digits_420x120.png", 420, 120)  # 10 glyphs of 42 x 60 per row, two rows
jpeg_header("photo_90x50.jpg", 90, 50)
