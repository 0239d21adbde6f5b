/*
 * Reorders the values by bit-reversed index, then merges transforms of length 2, 4, 8 and so on up
 * to the whole; lengths 0 and 1 stay unchanged.
 */
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <utility>
#include <vector>

namespace quarlow::test
{
// Radix-2 FFT in place (forward, unscaled); the length must be a power of two.
inline void fftInPlace (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // j is i with its bits reversed, carried from the top bit down: for n = 8 it goes 4, 2, 6, 1,
    // 5, 3, 7.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swaps each pair once; a second swap would undo it.
        if (i < j)
            std::swap (a[i], a[j]);
    }

    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * M_PI / static_cast<double> (len);
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t j = 0; j < len / 2; ++j)
            {
                const auto u = a[i + j];
                const auto v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= step;
            }
        }
    }
}
} // namespace quarlow::test
