#!/usr/bin/env python3
# Makes the point files of this folder from ../../asc/elev_window.asc (a real 50 x 50 window of 600 m cells): the
# centres of its first 10 rows and 20 columns as "x y z" points (200 points, a regular grid that GDAL's XYZ driver
# reads as well), in the layouts surveyors' tools write. Run it from this folder to remake them.
lines = open("../../asc/elev_window.asc").read().split("\n")
xll, yll, cell = float(lines[2].split()[1]), float(lines[3].split()[1]), float(lines[4].split()[1])
rows = [r.split() for r in lines[6:] if r.strip()]
points = [("%.3f" % (xll + (c + 0.5) * cell), "%.3f" % (yll + (len(rows) - r - 0.5) * cell), rows[r][c])
          for r in range(10) for c in range(20)]


def write(name, text):
    open(name, "w", newline="").write(text)


# A header row, then a blank line, one blank between columns.
write("header_blank.txt", "X Y Z\n\n" + "".join(" ".join(p) + "\n" for p in points))
# Plain comma-separated values, no header.
write("comma_separated.txt", "".join(",".join(p) + "\n" for p in points))
# Comment lines at the top and one among the points, TAB between columns.
body = ["\t".join(p) for p in points]
write("comments.txt", "# Elevation model, 600 m cells\n# EPSG:32632, heights in metres\n" +
      "\n".join(body[:100] + ["# second half"] + body[100:]) + "\n")
# TAB between columns, CR LF, a DOS end mark after the last line.
write("dos_end.txt", "\r\n".join(body) + "\r\n\x1a")
