#include "model3d/PathBand.hpp"

#include <cmath>

bool ClosedPath(const std::vector<ModelPoint>& path) {
    return path.size() >= 4 && std::hypot(path.back().x - path.front().x, path.back().y - path.front().y) <= 1e-9;
}

bool MitredNormals(const std::vector<ModelPoint>& path, std::vector<ModelPoint>* normals, std::string* why) {
    const size_t n = path.size();
    std::vector<ModelPoint> left(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) {
        const double dx = path[k + 1].x - path[k].x, dy = path[k + 1].y - path[k].y, length = std::hypot(dx, dy);
        left[k] = {-dy / length, dx / length, 0.0};
    }
    normals->assign(n, {0.0, 0.0, 0.0});
    (*normals)[0] = left[0];
    (*normals)[n - 1] = left[n - 2];
    const bool ring = ClosedPath(path);
    for (size_t i = ring ? 0 : 1; i + 1 < n; ++i) {
        const ModelPoint &a = left[i == 0 ? n - 2 : i - 1], &b = left[i];
        const double meet = 1.0 + a.x * b.x + a.y * b.y;  // 2 cos^2 of half the turn
        if (meet < 0.02) {
            *why = "the path turns back on itself at its point " + std::to_string(i + 1);
            return false;
        }
        (*normals)[i] = {(a.x + b.x) / meet, (a.y + b.y) / meet, 0.0};
    }
    if (ring) (*normals)[n - 1] = (*normals)[0];
    return true;
}

std::vector<ModelPoint> OffsetPath(const std::vector<ModelPoint>& path, const std::vector<ModelPoint>& normals,
                                   double offset, double dz) {
    std::vector<ModelPoint> out(path.size());
    for (size_t i = 0; i < path.size(); ++i)
        out[i] = {path[i].x + offset * normals[i].x, path[i].y + offset * normals[i].y, path[i].z + dz};
    return out;
}

bool RunsAlong(const std::vector<ModelPoint>& path, const std::vector<ModelPoint>& side) {
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const double dx = path[k + 1].x - path[k].x, dy = path[k + 1].y - path[k].y;
        if (!((side[k + 1].x - side[k].x) * dx + (side[k + 1].y - side[k].y) * dy > 0.0)) return false;
    }
    return true;
}

namespace {
// Each point's share of the polyline's plan length up to it.
std::vector<double> Shares(const std::vector<ModelPoint>& line) {
    std::vector<double> s(line.size(), 0.0);
    for (size_t i = 1; i < line.size(); ++i)
        s[i] = s[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    for (double& v : s) v = s.back() > 0.0 ? v / s.back() : 0.0;
    return s;
}

// Twice the plan area of p, q, r, positive counter-clockwise.
double PlanTurn(const ModelPoint& p, const ModelPoint& q, const ModelPoint& r) {
    return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
}

// The triangles between two polylines (`leftLine` and `rightLine` their points, `left` and `right` their ids),
// each step on the side whose new triangle turns the band's way; when both (or neither) do, on the side whose new
// diagonal is the shorter in plan, and when those are alike, whose next point comes first by share. By shares
// alone, round a ring, whose inner side is the shorter by its corners, points crowded past an inner corner were
// joined to outer points short of theirs, and the band folded over itself. `up` gives them facing up (left, right,
// next), else facing down.
void Zip(BodyBuilder& b, const std::vector<ModelPoint>& leftLine, const std::vector<int32_t>& left,
         const std::vector<double>& leftShare, const std::vector<ModelPoint>& rightLine,
         const std::vector<int32_t>& right, const std::vector<double>& rightShare, bool up) {
    size_t i = 0, j = 0;
    const auto add = [&](int32_t p, int32_t q, int32_t r) { up ? b.AddTriangle(p, q, r) : b.AddTriangle(p, r, q); };
    // The way the band's triangles turn, from its start, where its sides stand opposite each other.
    const double sense = left.size() > 1 && right.size() > 1
        ? PlanTurn(leftLine[0], rightLine[0], leftLine[1]) + PlanTurn(leftLine[0], rightLine[0], rightLine[1])
        : 0.0;
    const auto apart = [](const ModelPoint& p, const ModelPoint& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    while (i + 1 < left.size() || j + 1 < right.size()) {
        bool onLeft = j + 1 == right.size() || (i + 1 < left.size() && leftShare[i + 1] <= rightShare[j + 1]);
        if (sense != 0.0 && i + 1 < left.size() && j + 1 < right.size()) {
            const bool leftTurns = PlanTurn(leftLine[i], rightLine[j], leftLine[i + 1]) * sense > 0.0;
            const bool rightTurns = PlanTurn(leftLine[i], rightLine[j], rightLine[j + 1]) * sense > 0.0;
            const double leftDiagonal = apart(leftLine[i + 1], rightLine[j]);
            const double rightDiagonal = apart(leftLine[i], rightLine[j + 1]);
            if (leftTurns != rightTurns)
                onLeft = leftTurns;
            else if (std::fabs(leftDiagonal - rightDiagonal) > 1e-9 * (leftDiagonal + rightDiagonal))
                onLeft = leftDiagonal < rightDiagonal;
        }
        if (onLeft) {
            add(left[i], right[j], left[i + 1]);
            ++i;
        } else {
            add(left[i], right[j], right[j + 1]);
            ++j;
        }
    }
}
}  // namespace

ModelBody BandBody(const std::vector<ModelPoint>& leftTop, const std::vector<ModelPoint>& leftBottom,
                   const std::vector<ModelPoint>& rightTop, const std::vector<ModelPoint>& rightBottom, bool closed) {
    BodyBuilder b;
    // Round a ring, each line's last point is its first one: the faces close on themselves.
    const auto add = [&](const std::vector<ModelPoint>& line) {
        std::vector<int32_t> ids;
        ids.reserve(line.size() + 1);
        for (size_t i = 0; i + (closed ? 1 : 0) < line.size(); ++i) ids.push_back(b.AddVertex(line[i]));
        if (closed) ids.push_back(ids.front());
        return ids;
    };
    const std::vector<int32_t> lt = add(leftTop), lb = add(leftBottom), rt = add(rightTop), rb = add(rightBottom);
    const std::vector<double> ls = Shares(leftTop), rs = Shares(rightTop);
    Zip(b, leftTop, lt, ls, rightTop, rt, rs, true);
    Zip(b, leftBottom, lb, ls, rightBottom, rb, rs, false);
    for (size_t i = 0; i + 1 < lt.size(); ++i) {
        b.AddTriangle(lt[i], lt[i + 1], lb[i + 1]);
        b.AddTriangle(lt[i], lb[i + 1], lb[i]);
    }
    for (size_t j = 0; j + 1 < rt.size(); ++j) {
        b.AddTriangle(rt[j], rb[j], rb[j + 1]);
        b.AddTriangle(rt[j], rb[j + 1], rt[j + 1]);
    }
    if (closed) return b.Finish();
    b.AddTriangle(rb.front(), rt.front(), lt.front());
    b.AddTriangle(rb.front(), lt.front(), lb.front());
    b.AddTriangle(lb.back(), lt.back(), rt.back());
    b.AddTriangle(lb.back(), rt.back(), rb.back());
    return b.Finish();
}
