#!/usr/bin/env python3
"""Writes the level files kpx_guanqia/<n>.json of the levels described in levels.json.

Levels 1 to 18 are written by hand (their tutorials place pieces on them); this script makes
the levels after them from a compact description, one object per level:

  shape     a board outline below (eight columns, holes 'O' shape it, so it stays centred)
  mode      "swap" or "line"
  limit     "M<n>" moves or "T<n>" seconds: the figure `kpx simulate` tunes
  goal      {"score": n} or {key: count} (pieces, or tiles J/K/M; -1: all on the board)
  put       features laid on the board: [what, region], what is a tile (J K M G), an overlay
            (L U I1 I2 R), a piece (W V P N) or a bomb ("bomb"); regions are listed in REGIONS
  colours   5 or 6
  bombs     ActionChance B (percent); time levels also get clocks (clocks, default 2)
  seeds     spawn weight of seeds P, for levels that collect them
  red       spawn weight of red fruit A (the others weigh 20), for levels with red carpet
  star1     the first star's score, where the default (stars()) is too high

Features are mirrored left to right, so every board is symmetric. Star scores follow from the
goal and the limit (see stars()): the first star is reached by any win.

Usage: tools/levels/make_levels.py [--resources DIR]  (default: Resources beside tools/)
       tools/levels/make_levels.py --table  (the rows of the levels table in Resources/FORMATS.md)
"""
import argparse
import json
import os
import random

COLS = 8

SHAPES = {
    "full8": ["........"] * 8,
    "full9": ["........"] * 9,
    "corners": ["O......O"] + ["........"] * 6 + ["O......O"],
    "round": ["OO....OO", "O......O"] + ["........"] * 4 + ["O......O", "OO....OO"],
    "diamond": ["OOO..OOO", "OO....OO", "O......O", "........", "........", "O......O", "OO....OO", "OOO..OOO"],
    "hourglass": ["........", "O......O", "OO....OO", "OOO..OOO", "OO....OO", "O......O", "........", "........"],
    "cross": ["OO....OO", "OO....OO"] + ["........"] * 4 + ["OO....OO", "OO....OO"],
    "towers": ["...OO..."] * 5 + ["........"] * 3,
    "arch": ["........"] * 5 + ["...OO..."] * 3,
    "pyramid": ["OOO..OOO", "OO....OO", "O......O"] + ["........"] * 6,
    "frame": ["........"] * 3 + ["...OO..."] * 2 + ["........"] * 3,
    "stripes": ["........", "........", "..O..O..", "........", "........", "..O..O..", "........", "........"],
    "zigzag": ["O.......", "........", ".......O", "........", "O.......", "........", ".......O", "........"],
    "cup": ["O......O"] * 6 + ["OO....OO", "OOO..OOO"],
    "notch": ["........"] * 7 + ["O......O", "OO....OO"],
    "wings": ["OO....OO", "........", "........", "O......O", "O......O", "........", "........", "OO....OO"],
}

# Regions of the left half (columns 0-3, mirrored) by rows and columns; cells on holes drop out.
REGIONS = {
    "all": lambda r, c, rows: True,
    "ring": lambda r, c, rows: r in (0, rows - 1) or c == 0,
    "centre": lambda r, c, rows: 2 <= r <= rows - 3 and c >= 2,
    "bottom": lambda r, c, rows: r >= rows - 3,
    "bottom2": lambda r, c, rows: r >= rows - 2,
    "floor": lambda r, c, rows: r == rows - 1,
    "top": lambda r, c, rows: r <= 2,
    "middle": lambda r, c, rows: rows // 2 - 1 <= r <= rows // 2,
    "band": lambda r, c, rows: r == rows // 2,
    # Every other column, so that each cell below has an open column beside it to refill from.
    "bandalt": lambda r, c, rows: r == rows // 2 and c % 2 == 0,
    "topalt": lambda r, c, rows: r <= 2 and (r + c) % 2 == 0,
    "cols": lambda r, c, rows: c == 3,
    "sides": lambda r, c, rows: c == 0,
    "x": lambda r, c, rows: c == r or c == rows - 1 - r,
    "checker": lambda r, c, rows: (r + c) % 2 == 0,
    "spots": lambda r, c, rows: r % 3 == 1 and c % 3 == 1,
    "lowmid": lambda r, c, rows: rows - 4 <= r <= rows - 2 and c >= 1,
    "scatter": None,  # a few cells drawn per level, the same every time
}

TILES, OVERLAYS, PIECES = {"J", "K", "M", "G"}, {"L", "U", "I1", "I2", "R"}, {"W", "V", "P", "N"}


def region_cells(name, rows, holes, rng):
    if name == "scatter":
        cells = [(r, c) for r in range(1, rows) for c in range(4) if (r, c) not in holes]
        picked = rng.sample(cells, min(5, len(cells)))
    else:
        test = REGIONS[name]
        picked = [(r, c) for r in range(rows) for c in range(4) if test(r, c, rows)]
    both = set()
    for r, c in picked:
        both.add((r, c))
        both.add((r, COLS - 1 - c))
    return sorted(cell for cell in both if cell not in holes)


def lines_of_three(pieces, r, c, key):
    rows = len(pieces)
    for dr, dc in ((0, 1), (1, 0)):
        for start in range(-2, 1):
            cells = [(r + (start + i) * dr, c + (start + i) * dc) for i in range(3)]
            if all(0 <= rr < rows and 0 <= cc < COLS for rr, cc in cells) and all(
                    (rr, cc) == (r, c) or pieces[rr][cc] == key for rr, cc in cells):
                return True
    return False


BOMB_COLOURS = ["A", "C", "B", "D", "E"]


def build(level, desc):
    shape = SHAPES[desc["shape"]]
    rows = len(shape)
    holes = {(r, c) for r in range(rows) for c in range(COLS) if shape[r][c] == "O"}
    tiles = [["O" if (r, c) in holes else "X" for c in range(COLS)] for r in range(rows)]
    pieces = [[" " if (r, c) in holes else "@" for c in range(COLS)] for r in range(rows)]
    subjoin = [["@"] * COLS for _ in range(rows)]
    rng = random.Random(level)
    for what, region in desc.get("put", []):
        cells = region_cells(region, rows, holes, rng)
        for n, (r, c) in enumerate(cells):
            if what in TILES:
                tiles[r][c] = what
            elif what in OVERLAYS:
                if r > 0:  # an overlay holds its piece: on the top row it would stop the column's refill
                    subjoin[r][c] = what
            elif what in ("W", "V", "N"):
                pieces[r][c] = what
                subjoin[r][c] = "@"
            elif what == "P":
                if pieces[r][c] == "@" and not lines_of_three(pieces, r, c, "P"):
                    pieces[r][c] = "P"
            elif what == "bomb":
                colour = BOMB_COLOURS[(r + c) % len(BOMB_COLOURS)]
                if pieces[r][c] == "@" and not lines_of_three(pieces, r, c, colour + "#B"):
                    pieces[r][c] = colour + "#B"
            else:
                raise SystemExit(f"level {level}: unknown feature {what}")
    # Pieces under an overlay are fruit; the overlays hold nothing on crates.
    limit_kind, limit = desc["limit"][0], int(desc["limit"][1:])
    colours = ["A", "B", "C", "D", "E"] + (["F"] if desc.get("colours", 5) == 6 else [])
    spawn = {key: 20 for key in colours}
    spawn["A"] = desc.get("red", 20)
    if desc.get("seeds"):
        spawn["P"] = desc["seeds"]
    actions = {"B": desc.get("bombs", 0)}
    if limit_kind == "T":
        actions["T"] = desc.get("clocks", 2)
    goal = desc["goal"]
    if "score" in goal:
        objective = {"targetType": 1, "target": goal["score"]}
    else:
        tile_goal = all(key in TILES for key in goal)
        objective = {"targetType": 3 if tile_goal else 2, "target": goal}
    objective = {"levelTpye": 1 if limit_kind == "M" else 2, "levelCondition": limit, **objective}
    star1, star2, star3 = stars(goal, limit_kind, limit, desc.get("star1"))
    data = {
        "board": {"visibleSize": {"width": COLS, "height": rows}, "tiles": tiles, "pieces": pieces,
                  "subjoin": subjoin},
        "Objective": objective,
        "gemSpawnChance": spawn,
        "ActionChance": actions,
        "levelMasteryScore1": star1,
        "levelMasteryScore2": star2,
        "levelMasteryScore3": star3,
    }
    if desc.get("mode") == "line":
        data["removeType"] = 1
    return data


def stars(goal, limit_kind, limit, star1=None):
    """The first star at a score any win reaches (the score goal itself, or about 20 points per
    move of the limit, which every move scores and more); then a star for each few moves left."""
    if star1 is None:
        star1 = goal["score"] if "score" in goal else (20 * limit if limit_kind == "M" else 8 * limit) // 100 * 100
    return star1, star1 + 1500, star1 + 3500


def write_row(data):
    """One grid row per line, as the hand-written files are laid out."""
    def grid(rows):
        return "[\n" + ",\n".join("      " + json.dumps(row) for row in rows) + "\n    ]"
    board = data["board"]
    parts = ['  "board": {\n    "visibleSize": ' + json.dumps(board["visibleSize"]),
             '    "tiles": ' + grid(board["tiles"]), '    "pieces": ' + grid(board["pieces"]),
             '    "subjoin": ' + grid(board["subjoin"]) + "\n  }"]
    text = "{\n" + ",\n".join(parts)
    for key in data:
        if key != "board":
            text += ",\n  " + json.dumps(key) + ": " + json.dumps(data[key])
    return text + "\n}\n"


def dump(specs):
    """levels.json as it is kept: one level a line."""
    return "{\n" + ",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in specs.items()) + "\n}\n"


NAMES = {"J": "jelly", "K": "thick jelly", "M": "red carpet", "G": "honey", "L": "locks", "U": "nets",
         "I1": "ice", "I2": "thick ice", "R": "baskets", "W": "crates", "V": "double crates", "P": "seeds",
         "N": "colour clearers", "bomb": "bombs"}


def table_row(level, desc):
    """The level's row of the "Shipped levels" table in Resources/FORMATS.md."""
    rows = len(SHAPES[desc["shape"]])
    goal = desc["goal"]
    goal_text = f"score {goal['score']}" if "score" in goal else ", ".join(
        f"{key} {'all' if count == -1 else count}" for key, count in goal.items())
    uses = [("line mode: " if desc.get("mode") == "line" else "") + desc["shape"] + " board"]
    uses += [f"{NAMES[what]} ({region})" for what, region in desc.get("put", [])]
    if desc.get("bombs"):
        uses.append("bombs dropping in")
    if desc["limit"][0] == "T":
        uses.append("clocks")
    if desc.get("colours", 5) == 6:
        uses.append("6 colours")
    limit = desc["limit"][1:] + " " + desc["limit"][0]
    return f"| {level} | 8 × {rows} | {limit} | {goal_text} | {', '.join(uses)} |"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--resources", default=os.path.join(here, "..", "..", "Resources"))
    parser.add_argument("--levels", default=os.path.join(here, "levels.json"))
    parser.add_argument("--table", action="store_true", help="print the levels' rows of FORMATS.md instead")
    args = parser.parse_args()
    with open(args.levels) as f:
        specs = json.load(f)
    if args.table:
        for level, desc in sorted((int(k), v) for k, v in specs.items()):
            print(table_row(level, desc))
        return
    for level, desc in sorted(((int(k), v) for k, v in specs.items() if not k.startswith("_"))):
        path = os.path.join(args.resources, "kpx_guanqia", f"{level}.json")
        with open(path, "w") as f:
            f.write(write_row(build(level, desc)))


if __name__ == "__main__":
    main()
