#pragma once

// The engine's hot loops compiled twice: for any x86-64 processor, and for those with AVX2 and
// FMA (x86-64-v3, most made since 2013-2015). The program loader picks one per function, once;
// a clone calls the clones of its own kind directly. The wide form's three-operand instructions
// and vector registers spare moves and loads. Neither form changes a value: the engine compiles
// with -ffp-contract=off, so no multiply and add fuse and both round every operation alike.
//
// A function of this kind is never inlined, so the mark goes on functions the compiler keeps out
// of line anyway. What such a function should take inline must say so (always_inline, and
// QUARLOW_INLINE_LAMBDA for a lambda): what the compiler would inline by its own choice stays out
// of line, in the plain form.
// GCC on x86-64 only; the checking builds (clang) run the plain form.

// For a lambda in a marked function, between its noexcept and its body: GCC keeps it inline then.
#if defined(__GNUC__) && ! defined(__clang__)
    #define QUARLOW_INLINE_LAMBDA __attribute__ ((always_inline))
#else
    #define QUARLOW_INLINE_LAMBDA
#endif

// A build may define the mark itself: empty to run the plain form everywhere, or with another
// pair of targets, such as "arch=x86-64-v4" and "default", to run the plain form on a processor
// without AVX-512 or under valgrind, which reports none.
#ifndef QUARLOW_ENGINE_CLONES
    #if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
        #define QUARLOW_ENGINE_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
    #else
        #define QUARLOW_ENGINE_CLONES
    #endif
#endif
