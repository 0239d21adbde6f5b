# Most of a source file's compile time is the framework's headers: parse them once per target.
# The engine's sources mostly do without the framework, and the framework's own module sources set
# macros before their headers, so both compile without the precompiled header.
# With gcc only: clang reads a few of the standard library's names (such as "__is_signed") as plain
# names only while it parses the header itself, so the checking builds' delayed template parsing
# fails on them once they come from a precompiled header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(quarlow_precompile_by_default ON)
else()
    set(quarlow_precompile_by_default OFF)
endif()
option(QUARLOW_PRECOMPILED_HEADERS "Parse the framework's headers once per target" ${quarlow_precompile_by_default})

set(QUARLOW_FRAMEWORK_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_gui_basics/juce_gui_basics.h>)

# target [extra headers...]
function(quarlow_precompile_framework_headers target)
    if(QUARLOW_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${QUARLOW_FRAMEWORK_HEADERS} ${ARGN})
    endif()
endfunction()

# Sources that compile without the precompiled header of their target.
function(quarlow_skip_precompiled_headers)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

