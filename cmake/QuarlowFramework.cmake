# The framework's modules are compiled once, in the static library quarlow_framework
# (cmake/framework/), with the shared code's configuration: the plug-in target's compile
# definitions, so that every object of every target agrees on them. The shared code (Quarlow) still
# links the module targets, for their headers and definitions and for what the framework's plug-in
# wrappers read of them; quarlow_mark_framework_sources_compiled_elsewhere keeps it from compiling
# their sources a second time. The widget library (tessik/) and its tests link quarlow_framework
# and nothing of the synth's own.

# The sources that the given module targets bring, their dependencies' included.
function(quarlow_framework_sources_of out)
    set(seen)
    set(result)
    set(queue ${ARGN})
    while(queue)
        list(POP_FRONT queue item)
        if(NOT TARGET ${item} OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(type ${item} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        get_target_property(sources ${item} INTERFACE_SOURCES)
        if(sources)
            list(APPEND result ${sources})
        endif()
        get_target_property(dependencies ${item} INTERFACE_LINK_LIBRARIES)
        if(dependencies)
            list(APPEND queue ${dependencies})
        endif()
    endwhile()
    list(REMOVE_DUPLICATES result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Source properties hold per folder: marked here, the module sources stay uncompiled in the targets
# of this folder and compile in quarlow_framework's.
function(quarlow_mark_framework_sources_compiled_elsewhere)
    quarlow_framework_sources_of(sources ${ARGN})
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# A target of the synth's libraries or tests that uses the framework as the shared code does,
# without the shared code itself: the framework's headers, the shared code's definitions, the
# framework's compiled modules.
function(quarlow_use_framework target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:quarlow_framework,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:quarlow_framework,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE quarlow_framework
        juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
endfunction()
