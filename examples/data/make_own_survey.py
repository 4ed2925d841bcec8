#!/usr/bin/env python3
"""Writes own_survey.txt: a surveyor's point file in UTM coordinates (zone 32N metres), one point every 10 m over
400 x 300 m from (512000, 6612000). The ground is the plane z = 150 + 0.05 (x - 512200) + 0.02 (y - 6612150) with a
knoll 8 m high and 60 m across its foot at (512340, 6612240), zero beyond its foot: under the walk-through's plateau
(60 x 60 m round (512200, 6612150)) and its slopes the ground is the plane alone, whose figures are known in closed
form. Heights to the millimetre."""
import math

E0, N0 = 512000.0, 6612000.0
with open("own_survey.txt", "w") as out:
    for j in range(31):
        for i in range(41):
            x, y = E0 + 10 * i, N0 + 10 * j
            z = 150 + 0.05 * (x - 512200) + 0.02 * (y - 6612150)
            r2 = ((x - 512340) ** 2 + (y - 6612240) ** 2) / 60.0**2
            if r2 < 1:
                z += 8 * (1 - r2) ** 2
            out.write(f"{x:.3f} {y:.3f} {z:.3f}\n")
