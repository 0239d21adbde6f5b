# Profile-guided optimisation of the sound engine (dsp/). The engine's branches (wave, filter
# model, which stages a sound uses, lockstep of the sides) decide its speed more than its
# arithmetic; the compiler lays them out and inlines them by the counts of a trained run.
# The counts live in engine-profile/ (a build input, not a resource of the product), written by
# tools/train-engine-profile.sh, which plays the factory sounds through an instrumented build and
# records the sources it trained on; scripts/check-engine-profile.sh (a test) fails once they
# differ. Only the layout changes: no floating-point rule is relaxed, so the sound is the same to
# the bit.
#
# auto: GCC release builds read the stored counts; every other build (clang, checking, debug)
#       compiles as before.
# generate: the engine counts its branches into <build>/engine-profile (the training build).
# off: no profile.
set(QUARLOW_ENGINE_PROFILE "auto" CACHE STRING "Engine profile: auto, generate or off")
set_property(CACHE QUARLOW_ENGINE_PROFILE PROPERTY STRINGS auto generate off)
set(QUARLOW_ENGINE_PROFILE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/engine-profile)

set(quarlow_engine_profile_compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")

function(quarlow_apply_engine_profile target)
    if(QUARLOW_ENGINE_PROFILE STREQUAL "off")
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR QUARLOW_SANITIZER OR QUARLOW_FUZZ)
        if(QUARLOW_ENGINE_PROFILE STREQUAL "generate")
            message(FATAL_ERROR "QUARLOW_ENGINE_PROFILE=generate needs GCC and no sanitizer")
        endif()
        return()
    endif()
    # The counts are named by the object's path below the build folder, so that any build folder
    # finds them.
    set(prefix "-fprofile-prefix-path=${CMAKE_BINARY_DIR}")
    # Functions local to a file (static, anonymous namespace, lambdas) are otherwise found by a
    # hash of the source's absolute path, so a build in any other folder than the training's
    # would find no counts for them; their order in the file finds them wherever the tree lies.
    list(APPEND prefix --param=profile-func-internal-id=1)
    if(QUARLOW_ENGINE_PROFILE STREQUAL "generate")
        set_property(SOURCE ${QUARLOW_ENGINE_SOURCES} APPEND PROPERTY COMPILE_OPTIONS
            "-fprofile-generate=${CMAKE_BINARY_DIR}/engine-profile" ${prefix})
        target_link_options(${target} INTERFACE -fprofile-generate)
        file(WRITE ${CMAKE_BINARY_DIR}/engine-profile-compiler.txt "${quarlow_engine_profile_compiler}")
        return()
    endif()
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
        return()
    endif()
    # Counts are only read by the compiler that wrote them: another version's format or
    # optimisation would not match them.
    set(trained_by ${QUARLOW_ENGINE_PROFILE_DIR}/compiler.txt)
    file(GLOB counts CONFIGURE_DEPENDS ${QUARLOW_ENGINE_PROFILE_DIR}/*.gcda)
    if(NOT counts OR NOT EXISTS ${trained_by})
        return()
    endif()
    # New counts re-run the configuration, which puts their new digest on the command line.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${trained_by} ${counts})
    file(READ ${trained_by} trainer)
    if(NOT trainer STREQUAL quarlow_engine_profile_compiler)
        message(STATUS "Engine profile: trained by ${trainer}, not used by ${quarlow_engine_profile_compiler}")
        return()
    endif()
    # The build tool recompiles on a changed command line, not on changed counts: their digest
    # goes on it.
    set(digests "")
    foreach(file IN LISTS counts)
        file(MD5 ${file} digest)
        string(APPEND digests ${digest})
    endforeach()
    string(MD5 digest "${digests}")
    # Code not run in training keeps its ordinary optimisation (partial training); the counts of
    # a function changed since training are dropped without a word (coverage-mismatch), as are
    # those of a source with none (missing-profile): such code compiles as without a profile.
    set_property(SOURCE ${QUARLOW_ENGINE_SOURCES} APPEND PROPERTY COMPILE_OPTIONS
        "-fprofile-use=${QUARLOW_ENGINE_PROFILE_DIR}" ${prefix} -fprofile-partial-training
        -Wno-coverage-mismatch -Wno-missing-profile)
    set_property(SOURCE ${QUARLOW_ENGINE_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS
        QUARLOW_ENGINE_PROFILE_DIGEST=${digest})
endfunction()
