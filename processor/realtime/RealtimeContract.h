#pragma once

// Marks a function that runs on the audio thread and must never allocate, lock or wait.
// In a build with the realtime sanitizer (-fsanitize=realtime) every call of such a function is
// checked at run time, along with everything it calls; elsewhere the mark compiles to nothing,
// so it changes neither the code nor its behaviour.
#if defined(__has_feature)
 #if __has_feature(realtime_sanitizer)
  #define QUARLOW_NONBLOCKING [[clang::nonblocking]]
 #endif
#endif

#ifndef QUARLOW_NONBLOCKING
 #define QUARLOW_NONBLOCKING
#endif
