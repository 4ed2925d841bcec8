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

// The integers a predicate works in, kept from call to call: a new one allocates its digits when first set, and a
// cut face's triangulation asks thousands of predicates with dozens of integers each.
struct Scratch {
    Integers p, q, r, s;
    std::array<mpz_class, 3> u, v;
    std::array<std::array<mpz_class, 3>, 3> m3;
    std::array<std::array<mpz_class, 4>, 4> m4;
    mpz_class w, factor, det, first, second, uu, aa, au;
};

inline Scratch& ScratchOfThread() {
    thread_local Scratch scratch;
    return scratch;
}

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
    mpz_class& f = ScratchOfThread().factor;
    for (size_t k = 0; k < 3; ++k) {
        mpz_divexact(f.get_mpz_t(), out->w.get_mpz_t(), q[k]->get_den_mpz_t());
        mpz_mul(out->c[k].get_mpz_t(), q[k]->get_num_mpz_t(), f.get_mpz_t());
    }
}

inline void ToIntegers(const Exact::Point_3& p, Integers* out) { ToIntegers(p.x(), p.y(), p.z(), out); }
inline void ToIntegers(const Exact::Vector_3& v, Integers* out) { ToIntegers(v.x(), v.y(), v.z(), out); }

// a - b as integers over a positive denominator: (A wb - B wa) / (wa wb), or (A - B) / w when they share it.
inline void Difference(const Integers& a, const Integers& b, std::array<mpz_class, 3>* d, mpz_class* w) {
    if (a.w == b.w) {
        for (size_t k = 0; k < 3; ++k) mpz_sub((*d)[k].get_mpz_t(), a.c[k].get_mpz_t(), b.c[k].get_mpz_t());
        *w = a.w;
        return;
    }
    for (size_t k = 0; k < 3; ++k) {
        mpz_mul((*d)[k].get_mpz_t(), a.c[k].get_mpz_t(), b.w.get_mpz_t());
        mpz_submul((*d)[k].get_mpz_t(), b.c[k].get_mpz_t(), a.w.get_mpz_t());
    }
    mpz_mul(w->get_mpz_t(), a.w.get_mpz_t(), b.w.get_mpz_t());
}

inline CGAL::Sign SignOf(const mpz_class& v) { return CGAL::Sign(sgn(v)); }

// `out` = a b - c d.
inline void CrossDifference(const mpz_class& a, const mpz_class& b, const mpz_class& c, const mpz_class& d,
                            mpz_class* out) {
    mpz_mul(out->get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    mpz_submul(out->get_mpz_t(), c.get_mpz_t(), d.get_mpz_t());
}

// By the first row's cofactors.
inline CGAL::Sign Determinant3(const std::array<std::array<mpz_class, 3>, 3>& m) {
    Scratch& s = ScratchOfThread();
    mpz_class &d = s.det, &minor = s.first;
    CrossDifference(m[1][1], m[2][2], m[1][2], m[2][1], &minor);
    mpz_mul(d.get_mpz_t(), m[0][0].get_mpz_t(), minor.get_mpz_t());
    CrossDifference(m[1][0], m[2][2], m[1][2], m[2][0], &minor);
    mpz_submul(d.get_mpz_t(), m[0][1].get_mpz_t(), minor.get_mpz_t());
    CrossDifference(m[1][0], m[2][1], m[1][1], m[2][0], &minor);
    mpz_addmul(d.get_mpz_t(), m[0][2].get_mpz_t(), minor.get_mpz_t());
    return SignOf(d);
}

// By the 2 x 2 minors of the first two rows and of the last two.
inline CGAL::Sign Determinant4(const std::array<std::array<mpz_class, 4>, 4>& m) {
    Scratch& s = ScratchOfThread();
    mpz_class &d = s.det, &upper = s.first, &lower = s.second;
    // (columns of the upper minor, of the lower one, and the term's sign)
    constexpr int kTerms[6][5] = {{0, 1, 2, 3, 1}, {0, 2, 1, 3, -1}, {0, 3, 1, 2, 1},
                                  {1, 2, 0, 3, 1}, {1, 3, 0, 2, -1}, {2, 3, 0, 1, 1}};
    d = 0;
    for (const auto& t : kTerms) {
        const size_t i = size_t(t[0]), j = size_t(t[1]), k = size_t(t[2]), l = size_t(t[3]);
        CrossDifference(m[0][i], m[1][j], m[0][j], m[1][i], &upper);
        CrossDifference(m[2][k], m[3][l], m[2][l], m[3][k], &lower);
        if (t[4] > 0)
            mpz_addmul(d.get_mpz_t(), upper.get_mpz_t(), lower.get_mpz_t());
        else
            mpz_submul(d.get_mpz_t(), upper.get_mpz_t(), lower.get_mpz_t());
    }
    return SignOf(d);
}

// The sign of (b - a) x (c - a) in plan: the z of a triangle's normal.
inline CGAL::Sign PlanTurn(const Exact::Point_3& a, const Exact::Point_3& b, const Exact::Point_3& c) {
    Scratch& s = ScratchOfThread();
    ToIntegers(a, &s.p);
    ToIntegers(b, &s.q);
    ToIntegers(c, &s.r);
    Difference(s.q, s.p, &s.u, &s.w);
    Difference(s.r, s.p, &s.v, &s.w);
    CrossDifference(s.u[0], s.v[1], s.u[1], s.v[0], &s.det);
    return SignOf(s.det);
}

// The sign of CGAL's orientation(q - p, r - p, n).
inline CGAL::Sign Orientation(const Exact::Point_3& p, const Exact::Point_3& q, const Exact::Point_3& r,
                              const Integers& n) {
    Scratch& s = ScratchOfThread();
    ToIntegers(p, &s.p);
    ToIntegers(q, &s.q);
    ToIntegers(r, &s.r);
    Difference(s.q, s.p, &s.m3[0], &s.w);
    Difference(s.r, s.p, &s.m3[1], &s.w);
    for (size_t k = 0; k < 3; ++k) s.m3[2][k] = n.c[k];
    return Determinant3(s.m3);
}

// The sign of CGAL's determinant for t against the circle through p, q, r seen along u: with a = p - t = A / w and
// u = U / v, the row (a, (a.a + a.u) u.u - (a.u)^2) times w^2 v^3 and the row (u, (u.u)^2) times v^4, then the first
// three columns divided by v^3, are (A w, U.U (A.A v + A.U w) - (A.U)^2 v) and (U, (U.U)^2).
inline CGAL::Sign SideOfCircle(const Exact::Point_3& p, const Exact::Point_3& q, const Exact::Point_3& r,
                               const Exact::Point_3& t, const Integers& u) {
    Scratch& s = ScratchOfThread();
    ToIntegers(t, &s.s);
    const auto dot = [](const std::array<mpz_class, 3>& x, const std::array<mpz_class, 3>& y, mpz_class* out) {
        mpz_mul(out->get_mpz_t(), x[0].get_mpz_t(), y[0].get_mpz_t());
        mpz_addmul(out->get_mpz_t(), x[1].get_mpz_t(), y[1].get_mpz_t());
        mpz_addmul(out->get_mpz_t(), x[2].get_mpz_t(), y[2].get_mpz_t());
    };
    dot(u.c, u.c, &s.uu);
    std::array<std::array<mpz_class, 4>, 4>& m = s.m4;
    const Exact::Point_3* rows[3] = {&p, &r, &q};
    std::array<mpz_class, 3>& a = s.u;
    for (size_t i = 0; i < 3; ++i) {
        ToIntegers(*rows[i], &s.p);
        Difference(s.p, s.s, &a, &s.w);
        dot(a, a, &s.aa);
        dot(a, u.c, &s.au);
        for (size_t k = 0; k < 3; ++k) mpz_mul(m[i][k].get_mpz_t(), a[k].get_mpz_t(), s.w.get_mpz_t());
        // uu (aa u.w + au w) - au^2 u.w
        mpz_mul(s.first.get_mpz_t(), s.aa.get_mpz_t(), u.w.get_mpz_t());
        mpz_addmul(s.first.get_mpz_t(), s.au.get_mpz_t(), s.w.get_mpz_t());
        mpz_mul(m[i][3].get_mpz_t(), s.uu.get_mpz_t(), s.first.get_mpz_t());
        mpz_mul(s.second.get_mpz_t(), s.au.get_mpz_t(), s.au.get_mpz_t());
        mpz_submul(m[i][3].get_mpz_t(), s.second.get_mpz_t(), u.w.get_mpz_t());
    }
    for (size_t k = 0; k < 3; ++k) m[3][k] = u.c[k];
    mpz_mul(m[3][3].get_mpz_t(), s.uu.get_mpz_t(), s.uu.get_mpz_t());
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
    ExactProjected::Scratch& scratch = ExactProjected::ScratchOfThread();
    ExactProjected::ToIntegers(px, py, pz, &scratch.p);
    ExactProjected::ToIntegers(qx, qy, qz, &scratch.q);
    ExactProjected::ToIntegers(rx, ry, rz, &scratch.r);
    ExactProjected::ToIntegers(sx, sy, sz, &scratch.s);
    ExactProjected::Difference(scratch.q, scratch.p, &scratch.m3[0], &scratch.w);
    ExactProjected::Difference(scratch.r, scratch.p, &scratch.m3[1], &scratch.w);
    ExactProjected::Difference(scratch.s, scratch.p, &scratch.m3[2], &scratch.w);
    return ExactProjected::Determinant3(scratch.m3);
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
