#pragma once

// Our own declarations of the CLAP 1.2.7 binary interface: the foundations every other CLAP
// header builds on (calling convention, scalar types, shared constants, the version triple).
// Everything here is read by hosts across a C boundary, so only plain C layouts are used.

#include <cstddef>
#include <cstdint>

// CLAP's function pointers use the C default convention; Windows headers spell it out so that
// 32-bit builds with a different compiler default still agree with the host.
#if defined(_WIN32)
 #define CLAP_ABI __cdecl
#else
 #define CLAP_ABI
#endif

// The one symbol a module exports must be visible to the host's symbol lookup even when
// everything else is built with hidden visibility.
#if defined(_WIN32)
 #define CLAP_EXPORT __declspec (dllexport)
#elif defined(__GNUC__)
 #define CLAP_EXPORT __attribute__ ((visibility ("default")))
#else
 #define CLAP_EXPORT
#endif

// The layout checks below use the numbers measured for 64-bit targets (x86-64 Linux, Windows
// x64 with either ABI); a 32-bit build has other, equally valid, numbers and skips them.
#if UINTPTR_MAX == UINT64_MAX
 #define QUARLOW_CLAP_CHECK_64BIT_LAYOUT 1
#else
 #define QUARLOW_CLAP_CHECK_64BIT_LAYOUT 0
#endif

#define QUARLOW_CLAP_ASSERT_SIZE(type, bytes) \
    static_assert (sizeof (type) == (bytes), "CLAP ABI: size of " #type)
#define QUARLOW_CLAP_ASSERT_ALIGN(type, bytes) \
    static_assert (alignof (type) == (bytes), "CLAP ABI: alignment of " #type)
#define QUARLOW_CLAP_ASSERT_OFFSET(type, field, bytes) \
    static_assert (offsetof (type, field) == (bytes), "CLAP ABI: offset of " #type "." #field)

// CLAP's bool is the 1-byte C99 bool; C++'s must match it for the structs to line up.
static_assert (sizeof (bool) == 1, "CLAP ABI: bool must be one byte");

extern "C" {

typedef uint32_t clap_id;

typedef int32_t clap_process_status;
typedef int32_t clap_log_severity;
typedef int32_t clap_plugin_render_mode;
typedef int32_t clap_note_expression;

typedef uint32_t clap_param_info_flags;
typedef uint32_t clap_param_rescan_flags;
typedef uint32_t clap_param_clear_flags;
typedef uint32_t clap_context_menu_item_kind_t;

// Fixed point with 31 fractional bits: stored = round (2^31 * value).
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;

typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd; // 4 bytes on Windows, 8 on Linux; only used inside an 8-byte union

typedef struct clap_version
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
} clap_version_t;

} // extern "C"

inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

// Text buffer capacities, terminating zero included.
inline constexpr uint32_t CLAP_NAME_SIZE = 256;
inline constexpr uint32_t CLAP_PATH_SIZE = 1024;

inline constexpr int64_t CLAP_BEATTIME_FACTOR = int64_t { 1 } << 31;
inline constexpr int64_t CLAP_SECTIME_FACTOR = int64_t { 1 } << 31;

inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

// The version these declarations describe. The entry, every descriptor and the host struct each
// carry the version their author compiled against.
inline constexpr uint32_t CLAP_VERSION_MAJOR = 1;
inline constexpr uint32_t CLAP_VERSION_MINOR = 2;
inline constexpr uint32_t CLAP_VERSION_REVISION = 7;
inline constexpr clap_version_t CLAP_VERSION { CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION };

// 0.x versions were pre-release and incompatible. Minor and revision are deliberately ignored:
// a 1.2 plug-in must load in a 1.1 host and the other way round.
constexpr bool clap_version_is_compatible (const clap_version_t v) noexcept
{
    return v.major >= 1;
}

#if QUARLOW_CLAP_CHECK_64BIT_LAYOUT
QUARLOW_CLAP_ASSERT_SIZE (clap_version_t, 12);
QUARLOW_CLAP_ASSERT_ALIGN (clap_version_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_version_t, major, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_version_t, minor, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_version_t, revision, 8);
 #if ! defined(_WIN32)
QUARLOW_CLAP_ASSERT_SIZE (clap_xwnd, 8);
 #endif
#endif
