#!/usr/bin/env python3
"""The table of side-by-side.sh: the median of each case's rounds for each vantre build and for
DOSBox, and each build's ratio to DOSBox (vantre / DOSBox), as a Markdown table.

Usage: side_by_side_table.py RECORDS BUILD_DIR...
RECORDS holds tab-separated lines: round, side (a build's folder or "dosbox"), case, CPU % of a
core, the X server's CPU %, largest resident set in kB, the load average when it was taken.
"""
import statistics
import sys
from collections import defaultdict
from pathlib import Path


def main(records_path, builds):
    cpu, xcpu, rss, loads, cases = defaultdict(list), defaultdict(list), defaultdict(list), [], []
    for line in Path(records_path).read_text().splitlines():
        _, side, case, c, x, r, load = line.split("\t")
        cpu[side, case].append(float(c))
        xcpu[side, case].append(float(x))
        if float(r) > 0:
            rss[side, case].append(float(r) / 1024)
        loads.append(float(load))
        if case not in cases:
            cases.append(case)
    # A scaling mode that DOSBox has no case of is set beside DOSBox's case at the same screen.
    dosbox_case = {c: next((d for d in cases if ("dosbox", d) in cpu and d.split(",")[0] == c.split(",")[0]), None)
                   for c in cases}

    def median(table, side, case):
        values = table.get((side, case))
        return statistics.median(values) if values else None

    def cell(value, extra=None):
        if value is None:
            return "-"
        return f"{value:.2f}" + (f" (+{extra:.2f})" if extra else "")

    def ratio(a, b):
        return f"{a / b:.2f}" if a is not None and b else "-"

    names = [Path(b).parent.name or b for b in builds]
    print("| case | " + " | ".join(f"vantre {n}" for n in names) + " | DOSBox | "
          + " | ".join(f"ratio {n}" for n in names) + " |")
    print("|---" * (2 + 2 * len(names)) + "|")
    for case in cases:
        d = dosbox_case[case]
        dc, dx = median(cpu, "dosbox", d), median(xcpu, "dosbox", d)
        vc = [median(cpu, b, case) for b in builds]
        vx = [median(xcpu, b, case) for b in builds]
        print(f"| CPU {case}, % of a core (+ Xvfb's own) | " + " | ".join(cell(c, x) for c, x in zip(vc, vx))
              + f" | {cell(dc, dx)} | "
              + " | ".join(ratio(c, dc) + (f" ({ratio(x, dx)})" if dx else "") for c, x in zip(vc, vx)) + " |")
    for case in cases:
        if ("dosbox", case) not in rss:
            continue
        dr = median(rss, "dosbox", case)
        vr = [median(rss, b, case) for b in builds]
        print(f"| max RSS {case}, MB | " + " | ".join(cell(r) for r in vr) + f" | {cell(dr)} | "
              + " | ".join(ratio(r, dr) for r in vr) + " |")
    rounds = max(len(v) for v in cpu.values())
    print(f"\nmedians of {rounds} rounds; load average while measuring: median {statistics.median(loads):.1f}, "
          f"{min(loads):.1f} to {max(loads):.1f}")
    for n, b in zip(names, builds):
        print(f"vantre {n}: {b}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: side_by_side_table.py RECORDS BUILD_DIR...")
    main(sys.argv[1], sys.argv[2:])
