#!/usr/bin/env python3
"""Tunes the limit (moves or seconds) of described levels until the greedy bot's win rate sits in
the level's band of the designed curve (kpx_Doc_CSV/kpxCurve.csv), over seeds 1 to 100 and over
the first 20 of them (what CI checks), then writes the limit back to levels.json. A level that
levels.json does not describe (the hand-made ones) is tuned in its own file: only its limit and
first star change.

The win rate rises with the limit, so each level is bisected: a limit too hard raises the lower
bound, one too easy lowers the upper. A level whose wins lack a star gets a lower first star.
Levels are tuned side by side, one `kpx simulate --jobs 1` each.

Usage: tools/levels/tune.py --kpx out/default/tools/kpx --levels 19-99 [--workers 6]
       (--levels also takes a list: 29,31,40-45)
"""
import argparse
import concurrent.futures
import csv
import json
import os
import subprocess
import tempfile

import make_levels

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "Resources")


def bands():
    with open(os.path.join(RESOURCES, "kpx_Doc_CSV", "kpxCurve.csv")) as f:
        rows = list(csv.reader(f))[1:]
    return [tuple(int(x) for x in row) for row in rows if row]


def band_of(level, curve):
    for first, last, low, high in curve:
        if first <= level <= last:
            return low, high
    return None


def simulate(kpx, level, runs):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([kpx, "simulate", "--levels", f"{level}-{level}", "--runs", str(runs), "--jobs", "1",
                        "--out", out], capture_output=True)  # exit 1 on a stuck run: the report says it
        with open(os.path.join(out, "simulate.json")) as f:
            return json.load(f)["levels"][0]


def level_path(level):
    return os.path.join(RESOURCES, "kpx_guanqia", f"{level}.json")


def hand_made(level):
    """A description of a hand-made level for tune(): its file's limit, goal and first star."""
    with open(level_path(level)) as f:
        data = json.load(f)
    objective = data["Objective"]
    goal = {"score": objective["target"]} if objective["targetType"] == 1 else objective["target"]
    kind = "M" if objective["levelTpye"] == 1 else "T"
    return {"file": data, "limit": f"{kind}{objective['levelCondition']}", "goal": goal,
            "star1": data["levelMasteryScore1"]}


def write_level(level, desc):
    data = desc.get("file")
    if data is None:
        data = make_levels.build(level, desc)
    else:  # a hand-made level: its limit and first star (the other stars stay above it)
        data["Objective"]["levelCondition"] = int(desc["limit"][1:])
        data["levelMasteryScore1"] = min(desc["star1"], data["levelMasteryScore2"] - 100)
    with open(level_path(level), "w") as f:
        f.write(make_levels.write_row(data))


def tune(kpx, level, desc, band, steps):
    low, high = band
    margin = min(5, (high - low) // 5)
    kind = desc["limit"][0]
    floor, ceiling = (5, 80) if kind == "M" else (15, 240)
    lo, hi = floor - 1, ceiling + 1  # limits known too hard / too easy
    limit = int(desc["limit"][1:])
    log = []
    # A stopped run has left its last limit and first star in the level file: go on from there.
    try:
        with open(level_path(level)) as f:
            written = json.load(f)
        limit = written["Objective"]["levelCondition"]
        if written["levelMasteryScore1"] != make_levels.stars(desc["goal"], kind, limit)[0]:
            desc["star1"] = written["levelMasteryScore1"]
    except (OSError, ValueError, KeyError):
        pass
    for _ in range(steps):
        desc["limit"] = f"{kind}{limit}"
        write_level(level, desc)
        # A quick look first; the full 100 runs and CI's 20 only for a limit that looks right.
        quick = simulate(kpx, level, 40)
        rate, ci = quick["winPercent"], None
        if quick["stuck"] > 0:
            return f"level {level}: STUCK {' '.join(log)} {kind}{limit}"
        if low + margin <= rate <= high - margin or (rate >= 100 and high == 100):
            full, first = simulate(kpx, level, 100), simulate(kpx, level, 20)
            rate, ci = full["winPercent"], first["winPercent"]
            if full["starsPercent"][0] > 0:
                desc["star1"] = make_levels.stars(desc["goal"], kind, limit, desc.get("star1"))[0] * 7 // 10 // 100 * 100
                log.append(f"{kind}{limit}:{rate:.0f}/{ci:.0f}:lower-star1")
                continue
        log.append(f"{kind}{limit}:{rate:.0f}" + ("" if ci is None else f"/{ci:.0f}"))
        if ci is not None and low <= rate <= high and low <= ci <= high:
            return f"level {level}: ok {' '.join(log)}"
        if rate < low + margin or (ci is not None and ci < low):
            lo = limit
        else:
            hi = limit
        if hi - lo <= 1:
            break
        if hi > ceiling:
            limit = min(ceiling, limit * 3 // 2 + 1)
        elif lo < floor:
            limit = max(floor, limit * 2 // 3)
        else:
            limit = (lo + hi) // 2
    return f"level {level}: OUTSIDE {' '.join(log)}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kpx", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--workers", type=int, default=6)
    parser.add_argument("--steps", type=int, default=9)
    args = parser.parse_args()
    wanted = set()
    for part in args.levels.split(","):  # "19-99" or "29,31,40-45"
        first, _, last = part.partition("-")
        wanted.update(range(int(first), int(last or first) + 1))
    path = os.path.join(HERE, "levels.json")
    with open(path) as f:
        specs = json.load(f)
    curve = bands()
    todo = [n for n in sorted(wanted) if band_of(n, curve) and os.path.exists(level_path(n))]
    descs = {n: specs[str(n)] if str(n) in specs else hand_made(n) for n in todo}
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        jobs = {pool.submit(tune, os.path.abspath(args.kpx), n, descs[n], band_of(n, curve), args.steps): n
                for n in todo}
        for job in concurrent.futures.as_completed(jobs):
            print(job.result(), flush=True)
            with open(path, "w") as f:  # after each level, so that a stopped run keeps what it found
                f.write(make_levels.dump(specs))


if __name__ == "__main__":
    main()
