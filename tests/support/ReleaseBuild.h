#pragma once

namespace quarlow::test
{
// Whether this is the release build (g++, optimised, no sanitizer): stored renders are its, since
// another compiler or set of flags rounds differently, and the checking builds, many times slower,
// take only a few cases of a sweep.
#if defined(__clang__) || ! defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool releaseBuild = false;
#else
inline constexpr bool releaseBuild = true;
#endif
} // namespace quarlow::test
