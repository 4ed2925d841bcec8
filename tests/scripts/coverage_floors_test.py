#!/usr/bin/env python3
"""scripts/coverage-floors.py: a folder passes at or above its floors and fails below either, or without a floor or a
figure; --update keeps the figures rounded down; the kept floors name every folder scripts/coverage.sh measures."""
import os
import random
import sys
import tempfile

from script_check import Checks, load_script

floors = load_script(sys.argv[1], "floors")
check = Checks()

rng = random.Random(94)
with tempfile.TemporaryDirectory() as tmp:
    table, kept = os.path.join(tmp, "coverage.txt"), os.path.join(tmp, "floors.txt")
    for trial in range(200):
        folders = ["src/f%d" % i for i in range(rng.randint(1, 6))]
        measured = {f: (round(rng.uniform(0, 100), 1), round(rng.uniform(0, 100), 1)) for f in folders}
        with open(table, "w") as out:
            out.write("folder lines hit line% branches taken branch%\n")
            for f, (l, b) in measured.items():
                out.write("%s 100 50 %.1f%% 10 5 %.1f%%\n" % (f, l, b))
        floors.write_floors(kept, floors.read_table(table))
        read = floors.read_floors(kept)
        check("update keeps every folder", set(read) == set(folders))
        check("floors round down", all(read[f][i] <= measured[f][i] for f in folders for i in (0, 1)))
        check("the measured figures pass their own floors", floors.check(measured, read)[1] == [])
        # One folder's lines or branches drop below its floor: that folder alone fails.
        f, i = rng.choice(folders), rng.randint(0, 1)
        if read[f][i] >= 0.1:
            lower = dict(measured)
            lower[f] = tuple(read[f][j] - 0.1 if j == i else measured[f][j] for j in (0, 1))
            check("a drop below the floor fails its folder", floors.check(lower, read)[1] == [f])
        extra = dict(measured, **{"src/new": (90.0, 80.0)})
        check("a folder without a floor fails", floors.check(extra, read)[1] == ["src/new"])
        fewer = {g: v for g, v in measured.items() if g != f}
        check("a floor without a figure fails", floors.check(fewer, read)[1] == [f])
        unset = dict(read, **{f: None})
        check("a floor not set yet holds its folder to nothing", floors.check(lower if read[f][i] >= 0.1 else measured,
                                                                             unset)[1] == [])

# The floors kept name exactly the folders coverage.sh measures: the module's subsystems, the platform and the host.
root = os.path.dirname(os.path.dirname(os.path.abspath(sys.argv[1])))
expected = {"src/" + d for d in os.listdir(os.path.join(root, "src")) if os.path.isdir(os.path.join(root, "src", d))}
expected |= {"platform", "host"}
kept = set(floors.read_floors(os.path.join(root, "scripts", "coverage-floors.txt")))
check("scripts/coverage-floors.txt names every folder (missing %s, extra %s)" %
      (sorted(expected - kept), sorted(kept - expected)), kept == expected)

check.finish()
