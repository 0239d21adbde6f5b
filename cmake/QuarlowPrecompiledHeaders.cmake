# Most of a source file's compile time is the framework's headers: parse them once per target.
# The engine's sources mostly do without the framework, and the framework's own module sources set
# macros before their headers, so both compile without the precompiled header.
option(QUARLOW_PRECOMPILED_HEADERS "Parse the framework's headers once per target" ON)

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

file(GLOB QUARLOW_FRAMEWORK_MODULE_SOURCES ${JUCE_MODULES_DIR}/*/*.cpp)
