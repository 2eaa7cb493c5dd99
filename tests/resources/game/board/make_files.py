#!/usr/bin/env python3
"""Writes the pictures (sizes only matter) and the animation file the board tests read. Run it
here after changing a size or a timing; the files are committed so the tests need no generator.

Timing the tests rely on (60 frames per second, one frame per game frame):
- pieces: "_Remove" 12 frames with "RemoveEnd" at frames 4 and 8 (twice on purpose);
  "_Remove2" 12 frames with "RemoveEnd" at 6; the sprout's "_Remove" loops (never stops);
  idle looks loop.
- tiles: "_Static" loops in 30 frames; "_Remove" 10 frames, no frame event.
- overlays: "_Remove" 12 frames, frame events "Break" at 3 and "Crack" at 6.
"""
import json
import struct
import zlib


def png(name, width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    row = b"\x00" + b"\xff" * ((width + 7) // 8)
    body = b"\x89PNG\r\n\x1a\n"
    body += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0))
    body += chunk(b"IDAT", zlib.compress(row * height, 9))
    body += chunk(b"IEND", b"")
    open(name, "wb").write(body)


png("UI/kpxitem/kpx_target_panel.png", 720, 260)  # its centre sits at 260 / 2 - 50 = 80
png("UI/kpxPiece/kongbai.png", 84, 84)
png("UI/kpxPiece/Piece_C.png", 40, 40)
png("UI/kpxPiece/Piece_C_1.png", 42, 38)
png("UI/kpxPiece/Piece_1.png", 44, 36)
png("UI/kpxPiece/Piece_2.png", 20, 18)


def movement(name, duration, loop=False, events=()):
    return {"name": name, "duration": duration, "loop": loop,
            "events": [{"frame": f, "name": e} for e, f in events]}


def armature(name, movements):
    return {"name": name, "width": 84, "height": 84, "bones": [{"name": "body"}], "movements": movements}


pieces = ["kpx_hong", "kpx_huang", "kpx_lan", "kpx_lv", "kpx_zi", "kpx_cheng", "kpx_caiqiu", "kpx_crate",
          "kpx_crate2", "kpx_seed", "kpx_sprout"]
armatures = []
for p in pieces:
    armatures.append(armature(p, [
        movement(p + "_Static", 30, True),
        movement(p + "_SelectMe", 20, True),
        movement(p + "_UnSelectMe", 6),
        movement(p + "_MoveDown", 10, True),
        movement(p + "_MoveEnd", 6),
        movement(p + "_Static2", 12, True),
        movement(p + "_Removing", 12, True),
        movement(p + "_Remove", 12, p == "kpx_sprout", [("RemoveEnd", 4), ("RemoveEnd", 8)]),
        movement(p + "_Remove2", 12, False, [("RemoveEnd", 6)]),
    ]))
armatures.append(armature("kpx_empty", [movement("kpx_empty_Static", 30, True)]))
for t in ["kpx_jelly", "kpx_jelly2", "kpx_layer2", "kpx_layer1"]:
    armatures.append(armature(t, [movement(t + "_Static", 30, True), movement(t + "_Remove", 10)]))
for o in ["kpx_lock", "kpx_net", "kpx_ice2", "kpx_ice1", "kpx_basket"]:
    armatures.append(armature(o, [movement(o + "_Static", 30, True),
                                  movement(o + "_Remove", 12, False, [("Break", 3), ("Crack", 6)])]))
armatures.append(armature("kpx_zhadan", [movement("kpx_zhadan_Static", 20, True), movement("kpx_zhadan_Remove", 10)]))
armatures.append(armature("kpx_jiashi", [movement("kpx_jiashi_Static", 20, True), movement("kpx_jiashi_Remove", 10)]))
armatures.append(armature("kpx_skillAnimation", [movement("kpx_skillAnimation_" + s, 20, True)
                                                 for s in ["H", "V", "HV", "Bomb", "X"]]))
with open("board.anim.json", "w") as f:
    json.dump({"frameRate": 60, "armatures": armatures}, f, indent=1)
    f.write("\n")
