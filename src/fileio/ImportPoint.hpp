#pragma once
// One point read from a grid or point file, in metres. Its code and comment, when the file gives any, stand in
// the reader's text list, found through a list of places beside the points that only a file with texts fills: a
// million grid points take their three numbers and nothing else.
#include "foundation/QV_String.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ASCFile {

struct ASCFilePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct PointTexts {
    QV_String code;
    QV_String comment;
};

// The code and the comment of the point at `index` among `texts` (empty for a point without). `textOf` holds for
// each point 0 (no code and no comment) or 1 + the place of its PointTexts; it is empty when no point has any.
const QV_String& PointCode(const std::vector<PointTexts>& texts, const std::vector<uint32_t>& textOf, size_t index);
const QV_String& PointComment(const std::vector<PointTexts>& texts, const std::vector<uint32_t>& textOf, size_t index);

}  // namespace ASCFile

typedef ASCFile::ASCFilePoint TextFilePoint;
