#!/usr/bin/env python3
"""Draws the chart of a simulate run: win rate, mean and worst race time, and falls per race,
by stage, from the run's lines of JSON (one race a line, as `rooftop simulate --out` writes).

    python3 content/tools/stage_chart.py RACES.jsonl CHART.png

`rooftop simulate --chart CHART.png` runs it. Needs python3-matplotlib (scripts/install-deps.sh).
"""
import json
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402


def stage_rows(lines):
    races = defaultdict(list)
    for number, line in enumerate(lines, 1):
        if not line.strip():
            continue
        try:
            race = json.loads(line)
            races[int(race["stage"])].append(race)
        except (ValueError, KeyError, TypeError) as error:
            raise SystemExit(f"stage_chart: line {number} is not a race line: {error}")
    rows = []
    for stage in sorted(races):
        group = races[stage]
        done = [r["time"] for r in group if r["outcome"] in ("win", "loss")]
        rows.append({
            "stage": stage,
            "win": 100.0 * sum(r["outcome"] == "win" for r in group) / len(group),
            "mean": sum(done) / len(done) if done else float("nan"),
            "worst": max(done) if done else float("nan"),
            "falls": sum(r["falls"] for r in group) / len(group),
            "stuck": sum(1 for r in group if r["stuck"]),
            "unfinished": len(group) - len(done),
            "races": len(group),
        })
    return rows


def draw(rows, path):
    stages = [r["stage"] for r in rows]
    races = sorted({r["races"] for r in rows})
    per_stage = f"{races[0]}" if len(races) == 1 else f"{races[0]}-{races[-1]}"
    fig, (win, time, falls) = plt.subplots(3, 1, figsize=(12, 9), sharex=True)
    fig.suptitle(f"Simulated races by stage ({per_stage} races a stage, "
                 f"{sum(r['races'] for r in rows)} in all)")

    win.bar(stages, [r["win"] for r in rows], color="#3c8dbc", width=0.8)
    win.axhline(50, color="grey", linewidth=0.8, linestyle="--")
    win.set_ylim(0, 100)
    win.set_ylabel("win rate (%)")

    time.plot(stages, [r["worst"] for r in rows], color="#d9534f", marker=".", label="worst")
    time.plot(stages, [r["mean"] for r in rows], color="#333333", marker=".", label="mean")
    time.set_ylabel("race time (s)")
    time.set_ylim(bottom=0)
    time.legend(loc="upper left")

    falls.bar(stages, [r["falls"] for r in rows], color="#f0ad4e", width=0.8)
    falls.set_ylabel("falls per race")
    falls.set_xlabel("stage")
    # Stages with a stuck runner or an unfinished race are the ones to look at first.
    odd = [r for r in rows if r["stuck"] or r["unfinished"]]
    for r in odd:
        for axis in (win, time, falls):
            axis.axvspan(r["stage"] - 0.5, r["stage"] + 0.5, color="#d9534f", alpha=0.15)
    if odd:
        falls.text(0.99, 0.95, "shaded: stages with a stuck runner or an unfinished race",
                   transform=falls.transAxes, ha="right", va="top", fontsize=8)
    for axis in (win, time, falls):
        axis.grid(axis="y", alpha=0.3)
    falls.set_xlim(min(stages) - 0.5, max(stages) + 0.5)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: stage_chart.py RACES.jsonl CHART.png")
    try:
        with open(argv[1], encoding="utf-8") as lines:
            rows = stage_rows(lines)
    except OSError as error:
        raise SystemExit(f"stage_chart: cannot read {argv[1]}: {error.strerror}")
    if not rows:
        raise SystemExit(f"stage_chart: {argv[1]} holds no races")
    try:
        draw(rows, argv[2])
    except OSError as error:
        raise SystemExit(f"stage_chart: cannot write {argv[2]}: {error.strerror}")


if __name__ == "__main__":
    main(sys.argv)
