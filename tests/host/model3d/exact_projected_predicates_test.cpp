// The cut faces' triangulations ask the exact kernel for a point's turn and its side of a circle, seen along the
// face's normal, and the corefinement for four points' orientation; the triangles follow those signs: in integers
// they must be the signs the rationals give, on points in general position and on the degenerate ones the
// operations meet (points on a line, in a plane, on a circle, equal).
#include "model3d/BoxBody.hpp"
#include "model3d/ExactSolid.hpp"
#include "model3d/SolidBooleans.hpp"

#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace exact_projected_predicates_test {
using Exact = CGAL::Simple_cartesian<mpq_class>;
using Point = Exact::Point_3;
using Vector = Exact::Vector_3;
using Traits = CGAL::Projection_traits_base_3<Exact>;

int SignOf(const mpq_class& v) { return sgn(v); }

mpq_class Det3(const Vector& a, const Vector& b, const Vector& c) {
    return a.x() * (b.y() * c.z() - b.z() * c.y()) - a.y() * (b.x() * c.z() - b.z() * c.x()) +
        a.z() * (b.x() * c.y() - b.y() * c.x());
}

// The determinants as the kernel's rationals give them.
int Turn(const Point& p, const Point& q, const Point& r, const Vector& n) { return SignOf(Det3(q - p, r - p, n)); }

int Circle(const Point& p, const Point& q, const Point& r, const Point& t, const Vector& u) {
    const Vector tp = p - t, tq = q - t, tr = r - t;
    const mpq_class u2 = u * u;
    const auto last = [&](const Vector& a) {
        const mpq_class k = a * u;
        return mpq_class((a * a + k) * u2 - k * k);
    };
    const std::vector<std::vector<mpq_class>> m = {{tp.x(), tp.y(), tp.z(), last(tp)},
                                                   {tr.x(), tr.y(), tr.z(), last(tr)},
                                                   {tq.x(), tq.y(), tq.z(), last(tq)},
                                                   {u.x(), u.y(), u.z(), u2 * u2}};
    mpq_class det = 0;
    for (size_t c = 0; c < 4; ++c) {
        std::vector<Vector> rest;
        for (size_t r = 1; r < 4; ++r) {
            std::vector<mpq_class> row;
            for (size_t k = 0; k < 4; ++k)
                if (k != c) row.push_back(m[r][k]);
            rest.push_back(Vector(row[0], row[1], row[2]));
        }
        const mpq_class term = m[0][c] * Det3(rest[0], rest[1], rest[2]);
        det += c % 2 == 0 ? term : mpq_class(-term);
    }
    return SignOf(det);
}

int Oriented(const Point& p, const Point& q, const Point& r, const Point& s) {
    return SignOf(Det3(q - p, r - p, s - p));
}

int Turned(const Point& p, const Point& q, const Point& r, const Vector& n) {
    return int(Traits(n).orientation_2_object()(p, q, r));
}

int Circled(const Point& p, const Point& q, const Point& r, const Point& t, const Vector& n) {
    return int(Traits(n).side_of_oriented_circle_2_object()(p, q, r, t));
}

class Rationals {
public:
    explicit Rationals(unsigned seed) : gen_(seed) {}
    // A rational of up to `bits` bits over and under, of either sign.
    mpq_class Next(int bits) {
        mpz_class num = Bits(bits), den = Bits(bits) + 1;
        if (gen_() % 2 == 0) num = -num;
        mpq_class q(num, den);
        q.canonicalize();
        return q;
    }
    Point NextPoint(int bits) { return Point(Next(bits), Next(bits), Next(bits)); }

private:
    mpz_class Bits(int bits) {
        mpz_class v = 0;
        for (int k = 0; k < bits; k += 16) v = v * 65536 + int(gen_() % 65536);
        return v;
    }
    std::mt19937 gen_;
};

TEST(ExactProjectedPredicates, GivesTheRationalsSignsInGeneralPosition) {
    Rationals r(7);
    for (int bits : {8, 64, 200})
        for (int i = 0; i < 300; ++i) {
            const Point p = r.NextPoint(bits), q = r.NextPoint(bits), s = r.NextPoint(bits), t = r.NextPoint(bits);
            const Vector n(r.Next(bits), r.Next(bits), r.Next(bits));
            EXPECT_EQ(Turned(p, q, s, n), Turn(p, q, s, n));
            EXPECT_EQ(Circled(p, q, s, t, n), Circle(p, q, s, t, n));
            EXPECT_EQ(int(CGAL::orientation(p, q, s, t)), Oriented(p, q, s, t));
        }
}

TEST(ExactProjectedPredicates, GivesZeroOnALineAndOnACircle) {
    Rationals r(11);
    int collinear = 0, cocircular = 0;
    for (int i = 0; i < 300; ++i) {
        // Points on a line through a and b, and a rectangle's corners in a plane that holds its sides' directions.
        const Point a = r.NextPoint(64), b = r.NextPoint(64);
        const mpq_class s = r.Next(32), t = r.Next(32);
        const Point c = a + (b - a) * s, d = a + (b - a) * t;
        const Vector n(r.Next(40), r.Next(40), r.Next(40));
        collinear += Turned(a, c, d, n) == 0 ? 1 : 0;
        EXPECT_EQ(Turned(a, c, d, n), Turn(a, c, d, n));
        EXPECT_EQ(Turned(c, d, b, n), Turn(c, d, b, n));
        const Point e = r.NextPoint(64), f = a + (b - a) * s + (e - a) * t;
        EXPECT_EQ(int(CGAL::orientation(a, b, e, f)), 0);
        EXPECT_EQ(int(CGAL::orientation(a, b, e, d)), 0);
        const Point g(f.x(), f.y(), f.z() + mpq_class(1, 1 << 30));
        EXPECT_EQ(int(CGAL::orientation(a, b, e, g)), Oriented(a, b, e, g));
        const mpq_class slope = r.Next(24), w = r.Next(24), h = r.Next(24), z0 = r.Next(24);
        const Point o = r.NextPoint(24);
        const Point p0(o.x(), o.y(), z0), p1(o.x() + w, o.y(), z0), p2(o.x() + w, o.y() + h, z0 + slope * h),
            p3(o.x(), o.y() + h, z0 + slope * h);
        const Vector up(0, -slope, 1);
        cocircular += Circled(p0, p1, p2, p3, up) == 0 ? 1 : 0;
        EXPECT_EQ(Circled(p0, p1, p2, p3, up), Circle(p0, p1, p2, p3, up));
        EXPECT_EQ(Circled(p0, p2, p1, p3, up), Circle(p0, p2, p1, p3, up));
        // A point equal to one of the circle's, and a circle's point moved by a little.
        EXPECT_EQ(Circled(p0, p1, p2, p0, up), Circle(p0, p1, p2, p0, up));
        const Point moved(p3.x() + mpq_class(1, 1 << 30), p3.y(), p3.z());
        EXPECT_EQ(Circled(p0, p1, p2, moved, up), Circle(p0, p1, p2, moved, up));
        EXPECT_EQ(Circled(p0, p1, p2, moved, n), Circle(p0, p1, p2, moved, n));
    }
    EXPECT_EQ(collinear, 300);
    EXPECT_EQ(cocircular, 300);
}

// Points of doubles, as a terrain's are, share no denominator.
TEST(ExactProjectedPredicates, GivesTheRationalsSignsOnDoubles) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> at(-1000.0, 1000.0);
    const auto point = [&] { return Point(at(gen), at(gen), at(gen)); };
    for (int i = 0; i < 300; ++i) {
        const Point p = point(), q = point(), s = point(), t = point();
        const Vector n(at(gen), at(gen), at(gen));
        EXPECT_EQ(Turned(p, q, s, n), Turn(p, q, s, n));
        EXPECT_EQ(Circled(p, q, s, t, n), Circle(p, q, s, t, n));
        EXPECT_EQ(int(CGAL::orientation(p, q, s, t)), Oriented(p, q, s, t));
    }
}
// A box whose top (or bottom) is the plane z = level + sx x + sy y.
ModelBody SlopedBox(double x0, double x1, double y0, double y1, double z0, double z1, bool top, double sx, double sy) {
    ModelBody b = box_body::Box(x0, x1, y0, y1, z0, z1);
    for (ModelPoint& p : b.vertices)
        if ((p.z == z1) == top) p.z += sx * p.x + sy * p.y;
    return b;
}

// A face looks up as CGAL's normal says, on faces the operations made (their corners cut points) and on walls.
TEST(ExactProjectedPredicates, FaceUpSignIsTheNormalsOnMadeFaces) {
    ExactSolid a, b, c, d;
    ASSERT_TRUE(SolidFromBody(SlopedBox(0, 10, 0, 10, 0, 10, true, 0.3, 0.1), &a));
    ASSERT_TRUE(SolidFromBody(SlopedBox(3, 13, -2, 7, 4, 20, false, 0.0, 0.2), &b));
    ASSERT_TRUE(SolidFromBody(SlopedBox(3, 13, -2, 7, 4, 20, false, 0.0, 0.2), &d));
    ExactSolid cut, joined;
    ASSERT_TRUE(Combine(a, b, SolidOperation::Difference, cut));
    c = cut;
    ASSERT_TRUE(Combine(c, d, SolidOperation::Union, joined));
    int seen[3] = {0, 0, 0};
    for (const ExactSolid* solid : {&cut, &joined})
        for (ExactSolid::Face_index f : solid->faces()) {
            const ExactKernel::FT z = CGAL::Polygon_mesh_processing::compute_face_normal(f, *solid).z();
            const int expected = z > 0 ? 1 : z < 0 ? -1 : 0;
            EXPECT_EQ(FaceUpSign(*solid, f), expected);
            EXPECT_EQ(FacesUp(*solid, f), expected > 0);
            ++seen[expected + 1];
        }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}
}  // namespace exact_projected_predicates_test
