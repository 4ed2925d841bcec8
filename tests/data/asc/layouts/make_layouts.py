#!/usr/bin/env python3
# Makes the grid layouts of this folder from ../elev_window.asc (a real 50 x 50 window, every cell with data): the
# same cells as surveyors' tools write them. Run it from this folder to remake them.
lines = open("../elev_window.asc").read().split("\n")
header, rows = lines[:6], [r.split() for r in lines[6:] if r.strip()]
cells = [c for r in rows for c in r]


def write(name, text):
    open(name, "w", newline="").write(text)


# Two blank lines between the header and the first row.
write("blank_after_header.asc", "\n".join(header) + "\n\n\n" + "\n".join(" ".join(r) for r in rows) + "\n")
# Each row wrapped after 20 and 40 cells, as a tool writing lines of at most 20 values does; CR LF.
wrapped = [" ".join(r[i:i + 20]) for r in rows for i in range(0, len(r), 20)]
write("wrapped_rows.asc", "\r\n".join(header + wrapped) + "\r\n")
# Every cell on one line.
write("one_line.asc", "\n".join(header) + "\n" + " ".join(cells) + "\n")
# A DOS end mark after the last row.
write("dos_end.asc", "\r\n".join(header + [" ".join(r) for r in rows]) + "\r\n\x1a")
# The header's xllcorner with a second value, 10 m east of the first.
two = list(header)
two[2] = "xllcorner    276411.219768329640 276421.219768329640"
write("header_two_values.asc", "\n".join(two + [" ".join(r) for r in rows]) + "\n")
# The same heights on a grid in degrees (3 arc seconds, near 10.5 E, 60.2 N).
degrees = ["ncols 50", "nrows 50", "xllcorner 10.5", "yllcorner 60.2", "cellsize 0.000833333333333",
           "NODATA_value -32768"]
write("degrees.asc", "\n".join(degrees + [" ".join(r) for r in rows]) + "\n")
