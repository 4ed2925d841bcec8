#pragma once
// The corefinement triangulates each cut face in its own plane, and where the interval filter cannot tell a turn or a
// circle (points on a face's sides, faces that lie on each other) it asks the exact kernel, whose rationals reduce
// every product by a gcd: that was most of a terrain's union with a fill body; the orientation of four points, which
// it asks where faces meet at their corners, came next. The same predicates here bring each point to integers over
// one positive denominator and take the sign of the same determinant in integers, with every row scaled by a
// positive factor: the same signs, so the same triangulations. Included by every unit that may instantiate them
// (through ExactSolid.hpp), before CGAL's algorithms.
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Kernel_23/internal/Projection_traits_base_3.h>

#include <gmpxx.h>

#include <array>

namespace ExactProjected {
using Exact = CGAL::Simple_cartesian<mpq_class>;

// x, y, z (and w > 0) with the rational triple equal to (x / w, y / w, z / w).
struct Integers {
    std::array<mpz_class, 3> c;
    mpz_class w;
};

inline void ToIntegers(const mpq_class& x, const mpq_class& y, const mpq_class& z, Integers* out) {
    const mpq_class* q[3] = {&x, &y, &z};
    const mpz_class &dx = x.get_den(), &dy = y.get_den(), &dz = z.get_den();
    if (dx == dy && dy == dz) {
        out->w = dx;
        for (size_t k = 0; k < 3; ++k) out->c[k] = q[k]->get_num();
        return;
    }
    mpz_lcm(out->w.get_mpz_t(), dx.get_mpz_t(), dy.get_mpz_t());
    mpz_lcm(out->w.get_mpz_t(), out->w.get_mpz_t(), dz.get_mpz_t());
    mpz_class f;
    for (size_t k = 0; k < 3; ++k) {
        mpz_divexact(f.get_mpz_t(), out->w.get_mpz_t(), q[k]->get_den_mpz_t());
        out->c[k] = q[k]->get_num() * f;
    }
}

inline void ToIntegers(const Exact::Point_3& p, Integers* out) { ToIntegers(p.x(), p.y(), p.z(), out); }
inline void ToIntegers(const Exact::Vector_3& v, Integers* out) { ToIntegers(v.x(), v.y(), v.z(), out); }

// a - b as integers over a positive denominator: (A wb - B wa) / (wa wb), or (A - B) / w when they share it.
inline void Difference(const Integers& a, const Integers& b, std::array<mpz_class, 3>* d, mpz_class* w) {
    if (a.w == b.w) {
        for (size_t k = 0; k < 3; ++k) (*d)[k] = a.c[k] - b.c[k];
        *w = a.w;
        return;
    }
    for (size_t k = 0; k < 3; ++k) (*d)[k] = a.c[k] * b.w - b.c[k] * a.w;
    *w = a.w * b.w;
}

inline CGAL::Sign SignOf(const mpz_class& v) { return CGAL::Sign(sgn(v)); }

inline CGAL::Sign Determinant3(const std::array<std::array<mpz_class, 3>, 3>& m) {
    const mpz_class d = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
        m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return SignOf(d);
}

// By the 2 x 2 minors of the first two rows and of the last two.
inline CGAL::Sign Determinant4(const std::array<std::array<mpz_class, 4>, 4>& m) {
    const auto minor = [&](size_t r, size_t i, size_t j) {
        return mpz_class(m[r][i] * m[r + 1][j] - m[r][j] * m[r + 1][i]);
    };
    const mpz_class d = minor(0, 0, 1) * minor(2, 2, 3) - minor(0, 0, 2) * minor(2, 1, 3) +
        minor(0, 0, 3) * minor(2, 1, 2) + minor(0, 1, 2) * minor(2, 0, 3) - minor(0, 1, 3) * minor(2, 0, 2) +
        minor(0, 2, 3) * minor(2, 0, 1);
    return SignOf(d);
}

// The sign of (b - a) x (c - a) in plan: the z of a triangle's normal.
inline CGAL::Sign PlanTurn(const Exact::Point_3& a, const Exact::Point_3& b, const Exact::Point_3& c) {
    Integers A, B, C;
    ToIntegers(a, &A);
    ToIntegers(b, &B);
    ToIntegers(c, &C);
    std::array<mpz_class, 3> u, v;
    mpz_class w;
    Difference(B, A, &u, &w);
    Difference(C, A, &v, &w);
    return SignOf(mpz_class(u[0] * v[1] - u[1] * v[0]));
}

// The sign of CGAL's orientation(q - p, r - p, n).
inline CGAL::Sign Orientation(const Exact::Point_3& p, const Exact::Point_3& q, const Exact::Point_3& r,
                              const Integers& n) {
    Integers P, Q, R;
    ToIntegers(p, &P);
    ToIntegers(q, &Q);
    ToIntegers(r, &R);
    std::array<std::array<mpz_class, 3>, 3> m;
    mpz_class w;
    Difference(Q, P, &m[0], &w);
    Difference(R, P, &m[1], &w);
    m[2] = n.c;
    return Determinant3(m);
}

// The sign of CGAL's determinant for t against the circle through p, q, r seen along u: with a = p - t = A / w and
// u = U / v, the row (a, (a.a + a.u) u.u - (a.u)^2) times w^2 v^3 and the row (u, (u.u)^2) times v^4, then the first
// three columns divided by v^3, are (A w, U.U (A.A v + A.U w) - (A.U)^2 v) and (U, (U.U)^2).
inline CGAL::Sign SideOfCircle(const Exact::Point_3& p, const Exact::Point_3& q, const Exact::Point_3& r,
                               const Exact::Point_3& t, const Integers& u) {
    Integers T;
    ToIntegers(t, &T);
    const mpz_class uu = u.c[0] * u.c[0] + u.c[1] * u.c[1] + u.c[2] * u.c[2];
    std::array<std::array<mpz_class, 4>, 4> m;
    const Exact::Point_3* rows[3] = {&p, &r, &q};
    Integers P;
    std::array<mpz_class, 3> a;
    mpz_class w;
    for (size_t i = 0; i < 3; ++i) {
        ToIntegers(*rows[i], &P);
        Difference(P, T, &a, &w);
        const mpz_class aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        const mpz_class au = a[0] * u.c[0] + a[1] * u.c[1] + a[2] * u.c[2];
        for (size_t k = 0; k < 3; ++k) m[i][k] = a[k] * w;
        m[i][3] = uu * (aa * u.w + au * w) - au * au * u.w;
    }
    for (size_t k = 0; k < 3; ++k) m[3][k] = u.c[k];
    m[3][3] = uu * uu;
    return Determinant4(m);
}
}  // namespace ExactProjected

// The exact kernel's orientation of four points, which the corefinement asks where faces meet at their corners or
// lie on each other: the sign of det(q - p, r - p, s - p), each row in integers over a positive denominator.
namespace CGAL {
template <>
inline Orientation orientationC3<mpq_class>(const mpq_class& px, const mpq_class& py, const mpq_class& pz,
                                            const mpq_class& qx, const mpq_class& qy, const mpq_class& qz,
                                            const mpq_class& rx, const mpq_class& ry, const mpq_class& rz,
                                            const mpq_class& sx, const mpq_class& sy, const mpq_class& sz) {
    ExactProjected::Integers P, Q, R, S;
    ExactProjected::ToIntegers(px, py, pz, &P);
    ExactProjected::ToIntegers(qx, qy, qz, &Q);
    ExactProjected::ToIntegers(rx, ry, rz, &R);
    ExactProjected::ToIntegers(sx, sy, sz, &S);
    std::array<std::array<mpz_class, 3>, 3> m;
    mpz_class w;
    ExactProjected::Difference(Q, P, &m[0], &w);
    ExactProjected::Difference(R, P, &m[1], &w);
    ExactProjected::Difference(S, P, &m[2], &w);
    return ExactProjected::Determinant3(m);
}
}  // namespace CGAL

namespace CGAL::TriangulationProjectionTraitsCartesianFunctors {
template <>
class Projected_orientation_with_normal_3<Projection_traits_base_3<ExactProjected::Exact>> {
public:
    using Orientation = ExactProjected::Exact::Orientation_3::result_type;
    using result_type = Orientation;
    explicit Projected_orientation_with_normal_3(const ExactProjected::Exact::Vector_3& normal) {
        ExactProjected::ToIntegers(normal, &normal_);
    }
    Orientation operator()(const ExactProjected::Exact::Point_3& p, const ExactProjected::Exact::Point_3& q,
                           const ExactProjected::Exact::Point_3& r) const {
        return ExactProjected::Orientation(p, q, r, normal_);
    }

private:
    ExactProjected::Integers normal_;
};

template <>
class Projected_side_of_oriented_circle_with_normal_3<Projection_traits_base_3<ExactProjected::Exact>> {
public:
    using Oriented_side = CGAL::Oriented_side;
    using result_type = Oriented_side;
    explicit Projected_side_of_oriented_circle_with_normal_3(const ExactProjected::Exact::Vector_3& normal) {
        ExactProjected::ToIntegers(normal, &normal_);
    }
    Oriented_side operator()(const ExactProjected::Exact::Point_3& p, const ExactProjected::Exact::Point_3& q,
                             const ExactProjected::Exact::Point_3& r, const ExactProjected::Exact::Point_3& t) const {
        return ExactProjected::SideOfCircle(p, q, r, t, normal_);
    }

private:
    ExactProjected::Integers normal_;
};
}  // namespace CGAL::TriangulationProjectionTraitsCartesianFunctors
