/*
 * Converts between 8-bit sRGB and OKLab, where plain distance follows perceived difference more
 * closely than in RGB. The way in turns bytes into linear light, mixes them with one matrix, takes
 * cube roots and applies a second matrix. The way back undoes those steps in reverse order, so a
 * changed constant in one direction needs its counterpart changed in the other.
 */
#include "OkLab.h"

#include <cmath>

namespace quarlow::ui
{
namespace
{
float linearise (juce::uint8 channel)
{
    const float c = static_cast<float> (channel) / 255.0f;
    // Near black the curve is a straight line: byte 10 (0.0392) still takes it, byte 11 (0.0431)
    // takes the power.
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

juce::uint8 encode (float linear)
{
    // An OKLab value can lie outside sRGB and give channels below 0 or above 1; 1.2 is cut to 1
    // and ends as byte 255.
    const float x = juce::jlimit (0.0f, 1.0f, linear);
    const float c = x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow (x, 1.0f / 2.4f) - 0.055f;
    return static_cast<juce::uint8> (juce::roundToInt (juce::jlimit (0.0f, 1.0f, c) * 255.0f));
}
} // namespace

OkLab toOkLab (juce::Colour colour)
{
    const float r = linearise (colour.getRed());
    const float g = linearise (colour.getGreen());
    const float b = linearise (colour.getBlue());

    const float l = std::cbrt (0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt (0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt (0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);

    return { 0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
             1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
             0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s };
}

juce::Colour fromOkLab (OkLab lab)
{
    const float l1 = lab.L + 0.3963377774f * lab.a + 0.2158037573f * lab.b;
    const float m1 = lab.L - 0.1055613458f * lab.a - 0.0638541728f * lab.b;
    const float s1 = lab.L - 0.0894841775f * lab.a - 1.2914855480f * lab.b;
    // Cubing undoes the cube roots of toOkLab and keeps the sign.
    const float l = l1 * l1 * l1, m = m1 * m1 * m1, s = s1 * s1 * s1;

    return juce::Colour (encode (4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s),
                         encode (-1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s),
                         encode (-0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s));
}

float perceptualDistance (juce::Colour a, juce::Colour b)
{
    const auto x = toOkLab (a), y = toOkLab (b);
    const float dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return std::sqrt (dL * dL + da * da + db * db);
}
} // namespace quarlow::ui
