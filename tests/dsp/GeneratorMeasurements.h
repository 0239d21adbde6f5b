#pragma once

// Spectrum and signal measurements for the sound-generator tests: FFT spectra, the lowest
// partial as the fundamental, alias energy, noise slope per octave, denormal scans.

#include "support/FftInPlace.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <numeric>
#include <vector>

namespace quarlow::test
{
// Power spectrum (bins 0..n/2-1) of the first n samples (n a power of two) under a
// four-term Blackman-Harris window: sidelobes at -92 dB, main lobe +-4 bins.
inline std::vector<double> powerSpectrum (const std::vector<float>& x, size_t n)
{
    std::vector<std::complex<double>> a (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = 2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n);
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2.0 * t) - 0.01168 * std::cos (3.0 * t);
        a[i] = static_cast<double> (x[i]) * w;
    }
    fftInPlace (a);

    std::vector<double> p (n / 2);
    for (size_t k = 0; k < n / 2; ++k)
        p[k] = std::norm (a[k]);
    return p;
}

inline std::vector<float> renderSamples (size_t count, const std::function<float()>& next)
{
    std::vector<float> out (count);
    for (auto& v : out)
        v = next();
    return out;
}

// The lowest partial at or above minHz that stands within 60 dB of the strongest one,
// interpolated between bins. For a periodic signal this is its fundamental.
inline double measureFundamentalHz (const std::vector<float>& x, double sampleRate, double minHz = 15.0)
{
    const size_t n = size_t { 1 } << 17;
    const auto p = powerSpectrum (x, n);
    const double binHz = sampleRate / static_cast<double> (n);
    const auto first = static_cast<size_t> (std::ceil (minHz / binHz));

    const double strongest = *std::max_element (p.begin() + static_cast<std::ptrdiff_t> (first), p.end());
    for (size_t k = std::max<size_t> (first, 1); k + 1 < p.size(); ++k)
    {
        if (p[k] < strongest * 1.0e-6 || p[k] < p[k - 1] || p[k] < p[k + 1])
            continue;

        const double a = std::log (p[k - 1] + 1e-300), b = std::log (p[k]), c = std::log (p[k + 1] + 1e-300);
        const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
        return (static_cast<double> (k) + offset) * binHz;
    }
    return 0.0;
}

// Power that lies off the harmonics of f0 (each +-6 bins, DC included) below bandHz. In a
// 2x oversampled voice only what folds below the host band survives the down-sampler.
inline double aliasEnergy (const std::vector<float>& x, double f0, double sampleRate, double bandHz)
{
    const size_t n = size_t { 1 } << 16;
    const auto p = powerSpectrum (x, n);
    const double binHz = sampleRate / static_cast<double> (n);

    std::vector<bool> harmonic (p.size(), false);
    for (double f = 0.0; f < sampleRate * 0.5; f += f0)
    {
        const auto centre = static_cast<long> (std::lround (f / binHz));
        for (long b = centre - 6; b <= centre + 6; ++b)
            if (b >= 0 && b < static_cast<long> (p.size()))
                harmonic[static_cast<size_t> (b)] = true;
    }

    double alias = 0.0;
    for (size_t k = 0; k < p.size() && static_cast<double> (k) * binHz < bandHz; ++k)
        if (! harmonic[k])
            alias += p[k];
    return alias;
}

inline double decibels (double powerRatio) { return 10.0 * std::log10 (powerRatio); }

// Slope of a noise spectrum in dB per octave: Welch-averaged power density in octave bands
// from lowHz upward, fitted by least squares against log2 of the band centre.
inline double noiseSlopeDbPerOctave (const std::vector<float>& x, double sampleRate, double lowHz, int octaves)
{
    const size_t segment = 8192;
    std::vector<double> density (segment / 2, 0.0);
    for (size_t start = 0; start + segment <= x.size(); start += segment / 2)
    {
        std::vector<std::complex<double>> a (segment);
        for (size_t i = 0; i < segment; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / static_cast<double> (segment));
            a[i] = static_cast<double> (x[start + i]) * w;
        }
        fftInPlace (a);
        for (size_t k = 0; k < segment / 2; ++k)
            density[k] += std::norm (a[k]);
    }

    const double binHz = sampleRate / static_cast<double> (segment);
    std::vector<double> xs, ys;
    for (int o = 0; o < octaves; ++o)
    {
        const double lo = lowHz * std::pow (2.0, o), hi = lo * 2.0;
        double sum = 0.0;
        int count = 0;
        for (auto k = static_cast<size_t> (std::ceil (lo / binHz)); static_cast<double> (k) * binHz < hi; ++k, ++count)
            sum += density[k];
        xs.push_back (std::log2 (std::sqrt (lo * hi)));
        ys.push_back (10.0 * std::log10 (sum / count));
    }

    const double mx = std::accumulate (xs.begin(), xs.end(), 0.0) / static_cast<double> (xs.size());
    const double my = std::accumulate (ys.begin(), ys.end(), 0.0) / static_cast<double> (ys.size());
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < xs.size(); ++i)
    {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
    }
    return sxy / sxx;
}

inline bool isCleanSample (float v) { return std::isfinite (v) && std::fpclassify (v) != FP_SUBNORMAL; }

inline double rms (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double> (v) * static_cast<double> (v);
    return x.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (x.size()));
}
} // namespace quarlow::test
