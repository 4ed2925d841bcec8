#!/usr/bin/env python3
"""Line and branch coverage per folder against its floor.

Reads the table scripts/coverage.sh writes (build-coverage/coverage.txt: folder, lines, hit, line%, branches, taken,
branch%) and the floors kept in scripts/coverage-floors.txt (folder, line%, branch%: the figures of the last run that
set them). Prints one row per folder with both figures and their floors, and exits 1 when a folder's line or branch
coverage fell below its floor, or a folder has no floor line or no figure. A floor written "-" is not set yet: the
folder's figures are printed and hold it to nothing. `--update` writes the measured figures as the new floors
(rounded down to a tenth), for a first run, a change that raised them or one that adds a folder.
"""
import argparse
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLOORS = os.path.join(ROOT, "scripts", "coverage-floors.txt")


def read_table(path):
    rows = {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if len(parts) != 7 or parts[0] == "folder":
            continue
        rows[parts[0]] = (float(parts[3].rstrip("%")), float(parts[6].rstrip("%")))
    return rows


def read_floors(path):
    floors = {}
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        folder, lines, branches = line.split()
        floors[folder] = None if "-" in (lines, branches) else (float(lines), float(branches))
    return floors


def write_floors(path, measured):
    with open(path, "w", encoding="utf-8") as out:
        out.write("# Line and branch coverage per folder (percent) below which scripts/coverage.sh fails: the figures\n"
                  "# of its last run that set them, rounded down to a tenth (scripts/coverage-floors.py --update).\n")
        for folder in sorted(measured):
            lines, branches = (math.floor(v * 10) / 10 for v in measured[folder])
            out.write("%-22s %5.1f %5.1f\n" % (folder, lines, branches))


def check(measured, floors):
    """The rows to print and the folders that fail."""
    rows, failed = [], []
    for folder in sorted(set(measured) | set(floors)):
        got, floor = measured.get(folder), floors.get(folder, ())
        if got is None or floor == ():
            rows.append("%-22s %s" % (folder, "no figure measured" if got is None else "no floor kept"))
            failed.append(folder)
            continue
        if floor is None:
            rows.append("%-22s lines %5.1f%%  branches %5.1f%%  (no floor set yet)" % (folder, got[0], got[1]))
            continue
        low = [what for what, g, f in (("lines", got[0], floor[0]), ("branches", got[1], floor[1])) if g + 1e-9 < f]
        rows.append("%-22s lines %5.1f%% (floor %5.1f)  branches %5.1f%% (floor %5.1f)%s" %
                    (folder, got[0], floor[0], got[1], floor[1], "  BELOW: " + ", ".join(low) if low else ""))
        if low:
            failed.append(folder)
    return rows, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table", nargs="?", default=os.path.join(ROOT, "build-coverage", "coverage.txt"))
    parser.add_argument("--floors", default=FLOORS)
    parser.add_argument("--update", action="store_true", help="keep the measured figures as the floors")
    args = parser.parse_args()
    measured = read_table(args.table)
    if not measured:
        print("coverage floors: no figures in %s" % args.table)
        return 1
    if args.update:
        write_floors(args.floors, measured)
        print("coverage floors: %d folders written to %s" % (len(measured), os.path.relpath(args.floors, ROOT)))
        return 0
    rows, failed = check(measured, read_floors(args.floors))
    print("\n".join(rows))
    print("coverage floors: %d folders, %d failing%s" %
          (len(rows), len(failed), (": " + " ".join(failed)) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
