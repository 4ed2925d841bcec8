#pragma once
// The highest of a body's faces over a plan point: the top of a terrain's model as a user walks on it. Faces seen
// nearly edge-on (upright ends, a solid's skirt) give no height of their own; the faces they join above them do.
#include "geometry/MeshBody.hpp"

#include <cstdint>
#include <vector>

class HighestFace {
public:
    // Each face a planar ring of three or more points (a last point repeating the first is ignored).
    explicit HighestFace(const QV_List<QV_Poly3D>& faces);

    // The height of the highest face over (x, y); a point within Tolerance::Coordinate of a face's edge takes
    // the edge's height there. False when no face lies over the point.
    bool HeightAt(double x, double y, double* z) const;

private:
    struct Point {
        double x, y, z;
    };
    struct Face {
        int32_t first = 0, count = 0;   // its points in points_
        double nx = 0, ny = 0, nz = 0;  // its plane's upward normal
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    bool FaceHeight(const Face& f, double x, double y, double* z) const;
    int64_t Cell(double v, double origin) const;

    std::vector<Point> points_;
    std::vector<Face> faces_;
    // Faces by square cell of side cell_ from (originX_, originY_): cellFaces_[cellStart_[c] .. cellStart_[c + 1]).
    double originX_ = 0, originY_ = 0, cell_ = 1;
    int64_t columns_ = 0, rows_ = 0;
    std::vector<int32_t> cellStart_, cellFaces_;
};
