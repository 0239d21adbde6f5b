#pragma once

#include <cstddef>
#include <cstdint>

namespace quarlow::dsp::piecewiseTable
{
// Tables of polynomials for functions on [0, end): pieces of width 1 / piecesPerUnit, each of
// degree 7 in the position u in [0, 1) within the piece, eight coefficients (one cache line)
// per piece. Written by tools/make_piecewise_tables.py, which evaluates them in this same order.
constexpr int numCoefficients = 8;

// The table's polynomial at a, for 0 <= a < end (the caller checks). In Estrin's form: the
// pairs side by side rather than seven dependent multiply-adds.
template <int piecesPerUnit, std::size_t numPieces>
inline double evaluate (const double (&table)[numPieces][numCoefficients], double a) noexcept
{
    const double t = a * static_cast<double> (piecesPerUnit);
    // A 64-bit piece index: the conversion gives it whole, without a widening step before the
    // address; the same integer as an int below every table's end.
    const std::int64_t piece = static_cast<std::int64_t> (t);
    const double u = t - static_cast<double> (piece);
    const auto& c = table[static_cast<std::size_t> (piece)];
    const double u2 = u * u;
    const double u4 = u2 * u2;
    return (c[0] + c[1] * u + (c[2] + c[3] * u) * u2) + (c[4] + c[5] * u + (c[6] + c[7] * u) * u2) * u4;
}
} // namespace quarlow::dsp::piecewiseTable
