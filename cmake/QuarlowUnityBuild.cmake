# A source file of the editor or of its tests spends seconds on the framework's headers and the
# inline functions they bring before a line of its own, precompiled header or not (clang's checking
# builds have none). Compiling such files in batches pays that once per batch.
option(QUARLOW_UNITY_BUILD "Compile the editor's and the tests' sources in batches" ON)
set(QUARLOW_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per batch")

function(quarlow_unity_build target)
    if(QUARLOW_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${QUARLOW_UNITY_BATCH_SIZE})
    endif()
endfunction()

# Sources that compile on their own: the framework's module sources (each already a batch of its
# own, with macros set before their headers) and the engine's sources (no framework headers).
function(quarlow_skip_unity_build)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
