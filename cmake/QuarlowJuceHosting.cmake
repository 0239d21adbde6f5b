# The framework's plug-in hosting, for every program that loads the built plug-ins as a host does
# (the VST3 host test and the two hosting benchmarks). Only the plug-in module (juce_audio_processors)
# changes with the hosting switch: it is compiled here once more with JUCE_PLUGINHOST_VST3 on top of
# the shared code's definitions, and every other module comes from quarlow_framework, which is built
# with those same definitions. (The host's VST3 context menu then opens asynchronously: modal loops
# stay off, as in the shared code.) These programs never link the shared code, so the two builds of
# the plug-in module never meet in one program: the linker takes the module from this library, which
# comes first on the line, and the rest from quarlow_framework.
function(quarlow_juce_hosting_library)
    if(TARGET quarlow_juce_hosting)
        return()
    endif()
    quarlow_framework_sources_of(sources juce::juce_audio_processors)
    list(FILTER sources INCLUDE REGEX "/juce_audio_processors/[^/]+$")
    add_library(quarlow_juce_hosting STATIC ${sources})
    # Users see the modules' headers and settings as the library was built with them.
    target_include_directories(quarlow_juce_hosting PUBLIC $<TARGET_PROPERTY:quarlow_framework,INCLUDE_DIRECTORIES>)
    target_compile_definitions(quarlow_juce_hosting PUBLIC
        $<TARGET_PROPERTY:quarlow_framework,COMPILE_DEFINITIONS>
        JUCE_PLUGINHOST_VST3=1)
    target_link_libraries(quarlow_juce_hosting
        PRIVATE juce::juce_recommended_warning_flags
        PUBLIC quarlow_framework juce::juce_recommended_config_flags)
    # As the framework's own objects.
    set_target_properties(quarlow_juce_hosting PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()
