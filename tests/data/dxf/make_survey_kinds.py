#!/usr/bin/python3
"""Writes the DXF files of the entity kinds survey packages deliver (see README.md), with real heights.

Usage: make_survey_kinds.py <elev.asc> <output folder>
The heights are cells of the real elevation grid of ../asc/elev.asc (UTM zone 32N, 600 m cells, whole metres).
The DXF text is written here group by group (no DXF library), as the packages write it.
"""
import math
import os
import sys

grid_path, out = sys.argv[1], sys.argv[2]

# ---- the real grid ----------------------------------------------------------------------------------------------
with open(grid_path) as f:
    header = {}
    for _ in range(6):
        key, value = f.readline().split()
        header[key.lower()] = float(value)
    values = [float(v) for v in f.read().split()]
ncols, nrows = int(header['ncols']), int(header['nrows'])
size = header['cellsize']
nodata = header['nodata_value']


def cell(r, c):
    """Centre of cell (row r from the top, column c) with its height; None for no-data."""
    z = values[r * ncols + c]
    if z == nodata:
        return None
    return (header['xllcorner'] + (c + 0.5) * size, header['yllcorner'] + (nrows - r - 0.5) * size, z)


# A block of cells in the middle of the survey, where every cell has a height.
R0, C0 = 70, 40
block = [[cell(R0 + r, C0 + c) for c in range(4)] for r in range(4)]
assert all(p for row in block for p in row)


def num(v):
    return repr(float(v))


class Dxf:
    def __init__(self, version):
        self.version = version
        self.entities = []
        self.blocks = []

    def add(self, where, *pairs):
        for code, value in pairs:
            where.append('%3d' % code)
            where.append(value if isinstance(value, str) else num(value) if isinstance(value, float) else str(value))

    def entity(self, *pairs):
        self.add(self.entities, *pairs)

    def write(self, name):
        lines = []
        self.add(lines, (0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, self.version), (9, '$INSUNITS'),
                 (70, 6), (0, 'ENDSEC'))
        if self.blocks:
            self.add(lines, (0, 'SECTION'), (2, 'BLOCKS'))
            lines += self.blocks
            self.add(lines, (0, 'ENDSEC'))
        self.add(lines, (0, 'SECTION'), (2, 'ENTITIES'))
        lines += self.entities
        self.add(lines, (0, 'ENDSEC'), (0, 'EOF'))
        with open(os.path.join(out, name), 'w', newline='\r\n') as f:
            f.write('\n'.join(lines) + '\n')


def xyz(p, first=10):
    return [(first, p[0]), (first + 10, p[1]), (first + 20, p[2])]


# ---- tin_polyface.dxf: a TIN as one polyface mesh (POLYLINE flag 64), as terrain packages export it -------------
# 16 vertices; 8 cells of two triangles and one quad; one face with an invisible edge (a negative index).
d = Dxf('AC1009')
vertices = [p for row in block for p in row]
faces = []
for r in range(3):
    for c in range(3):
        a, b, e, f = r * 4 + c + 1, r * 4 + c + 2, (r + 1) * 4 + c + 2, (r + 1) * 4 + c + 1
        if (r, c) == (1, 1):
            faces.append([a, b, e, f])
        else:
            faces.append([a, b, e])
            faces.append([a, e, f])
faces[0][1] = -faces[0][1]
d.entity((0, 'POLYLINE'), (8, 'TIN'), (66, 1), (10, 0.0), (20, 0.0), (30, 0.0), (70, 64), (71, len(vertices)),
         (72, len(faces)))
for p in vertices:
    d.entity((0, 'VERTEX'), (8, 'TIN'), *xyz(p), (70, 192))
for face in faces:
    d.entity((0, 'VERTEX'), (8, 'TIN'), (10, 0.0), (20, 0.0), (30, 0.0), (70, 128),
             *[(71 + k, i) for k, i in enumerate(face)])
d.entity((0, 'SEQEND'), (8, 'TIN'))
d.write('tin_polyface.dxf')

# ---- block_spots.dxf: nine spot heights as references to one block, the height in the insertion point ----------
d = Dxf('AC1009')
d.add(d.blocks, (0, 'BLOCK'), (8, '0'), (2, 'SPOT'), (70, 0), (10, 0.0), (20, 0.0), (30, 0.0), (3, 'SPOT'),
      (0, 'POINT'), (8, '0'), (10, 0.0), (20, 0.0), (30, 0.0), (0, 'ENDBLK'), (8, '0'))
for r in range(3):
    for c in range(3):
        d.entity((0, 'INSERT'), (8, 'Spot heights'), (2, 'SPOT'), *xyz(block[r][c]))
d.write('block_spots.dxf')

# ---- not_read_kinds.dxf: spot heights beside what the import does not read -------------------------------------
d = Dxf('AC1015')
d.blocks = list(Dxf('AC1015').blocks)
d.add(d.blocks, (0, 'BLOCK'), (8, '0'), (2, 'SPOT'), (70, 0), (10, 0.0), (20, 0.0), (30, 0.0), (3, 'SPOT'),
      (0, 'POINT'), (8, '0'), (10, 0.0), (20, 0.0), (30, 0.0), (0, 'ENDBLK'), (8, '0'))
for c in range(4):  # four spot heights
    d.entity((0, 'POINT'), (8, 'Spot heights'), *xyz(block[0][c]))
for c in range(2):  # two without a height
    p = block[1][c]
    d.entity((0, 'POINT'), (8, 'Spot heights'), (10, p[0]), (20, p[1]))
for c in range(3):  # three block references
    d.entity((0, 'INSERT'), (8, 'Spot heights'), (2, 'SPOT'), *xyz(block[2][c]))
# Two points and a line of the sheet (paper space), in sheet millimetres.
d.entity((0, 'POINT'), (67, 1), (8, 'Sheet'), (10, 20.0), (20, 15.0), (30, 0.0))
d.entity((0, 'POINT'), (67, 1), (8, 'Sheet'), (10, 400.0), (20, 15.0), (30, 0.0))
d.entity((0, 'LINE'), (67, 1), (8, 'Sheet'), (10, 20.0), (20, 15.0), (30, 0.0), (11, 400.0), (21, 15.0), (31, 0.0))
# Nine shots at one place, each with another height (a pole measured again and again): one position.
p = block[3][3]
for k in range(9):
    d.entity((0, 'POINT'), (8, 'Spot heights'), (10, p[0]), (20, p[1]), (30, p[2] + 0.01 * k))
d.write('not_read_kinds.dxf')

# ---- curves_r2000.dxf: arcs in polylines (bulges), polylines in their own coordinate system, a spline --------
d = Dxf('AC1015')
x0, y0, z0 = block[0][0]
# A closed kerb of two straights and two half circles of radius 25: bulge 1 is a half circle to the left.
d.entity((0, 'LWPOLYLINE'), (8, 'Kerbs'), (90, 4), (70, 1), (38, z0 + 0.5),
         (10, x0), (20, y0), (10, x0 + 100.0), (20, y0), (42, 1.0), (10, x0 + 100.0), (20, y0 + 50.0),
         (10, x0), (20, y0 + 50.0), (42, 1.0))
# An open line with a quarter arc to the right (bulge -tan(22.5 degrees)).
b = -math.tan(math.radians(22.5))
d.entity((0, 'LWPOLYLINE'), (8, 'Kerbs'), (90, 3), (70, 0), (38, z0 + 1.0),
         (10, x0), (20, y0 - 40.0), (10, x0 + 60.0), (20, y0 - 40.0), (42, b), (10, x0 + 90.0), (20, y0 - 70.0))
# The default extrusion written out, (0, 0, 1).
d.entity((0, 'LWPOLYLINE'), (8, 'Contours'), (90, 3), (70, 0), (38, z0), (10, x0), (20, y0 + 200.0),
         (10, x0 + 150.0), (20, y0 + 230.0), (10, x0 + 300.0), (20, y0 + 210.0), (210, 0.0), (220, 0.0), (230, 1.0))
# Mirrored, extrusion (0, 0, -1): the object's x runs west and its elevation down, as a mirrored drawing writes it.
d.entity((0, 'LWPOLYLINE'), (8, 'Contours'), (90, 3), (70, 0), (38, -(z0 + 10.0)), (10, -x0), (20, y0 + 300.0),
         (10, -(x0 + 150.0)), (20, y0 + 330.0), (10, -(x0 + 300.0)), (20, y0 + 310.0), (210, 0.0), (220, 0.0),
         (230, -1.0))
# Tilted (a sloping plane of the object's own), so that the arbitrary axis algorithm gives every axis a share: for
# this normal the object's x axis is the world's -x and its y axis (0, -0.8, 0.6); placed beside the kerbs.
n = (0.0, 0.6, 0.8)
X, Y, Z = x0 + 200.0, y0 - 50.0, z0
e = 0.6 * Y + 0.8 * Z
y1 = -0.8 * Y + 0.6 * Z
d.entity((0, 'LWPOLYLINE'), (8, 'Tilted'), (90, 3), (70, 0), (38, e), (10, -X), (20, y1), (10, -(X + 30.0)),
         (20, y1 + 5.0), (42, 0.3), (10, -(X + 60.0)), (20, y1), (210, n[0]), (220, n[1]), (230, n[2]))
# A 2D POLYLINE with its elevation and a bulge on a vertex.
d.entity((0, 'POLYLINE'), (8, 'Kerbs'), (66, 1), (10, 0.0), (20, 0.0), (30, z0 + 2.0), (70, 0))
for p, bulge in (((x0, y0 + 100.0), 0.0), ((x0 + 50.0, y0 + 100.0), 0.5), ((x0 + 100.0, y0 + 120.0), 0.0)):
    d.entity((0, 'VERTEX'), (8, 'Kerbs'), (10, p[0]), (20, p[1]), (30, 0.0), *([(42, bulge)] if bulge else []))
d.entity((0, 'SEQEND'), (8, 'Kerbs'))
# A cubic spline over the block's heights: six control points, clamped knots.
control = [block[r][c] for r, c in ((0, 1), (1, 2), (2, 2), (3, 1), (3, 2), (3, 3))]
knots = [0, 0, 0, 0, 1, 2, 3, 3, 3, 3]
d.entity((0, 'SPLINE'), (8, 'Breaklines'), (210, 0.0), (220, 0.0), (230, 1.0), (70, 8), (71, 3), (72, len(knots)),
         (73, len(control)), (74, 0), *[(40, float(k)) for k in knots], *[pair for p in control for pair in xyz(p)])
d.write('curves_r2000.dxf')
