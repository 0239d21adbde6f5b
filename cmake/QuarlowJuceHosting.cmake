# The framework's plug-in hosting, compiled once for every program that loads the built plug-ins
# as a host does (the VST3 host test and the two hosting benchmarks). Each of them compiled the
# framework's modules for itself before, the largest part of a cold build.
function(quarlow_juce_hosting_library)
    if(TARGET quarlow_juce_hosting)
        return()
    endif()
    add_library(quarlow_juce_hosting STATIC)
    target_link_libraries(quarlow_juce_hosting
        PRIVATE juce::juce_audio_processors juce::juce_audio_formats
        PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(quarlow_juce_hosting PUBLIC
        JUCE_PLUGINHOST_VST3=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_STANDALONE_APPLICATION=1
        # The host test runs the message loop itself while other threads load state and process.
        JUCE_MODAL_LOOPS_PERMITTED=1)
    # Users see the modules' headers and settings as the library was built with them.
    target_include_directories(quarlow_juce_hosting INTERFACE
        $<TARGET_PROPERTY:quarlow_juce_hosting,INCLUDE_DIRECTORIES>)
    target_compile_definitions(quarlow_juce_hosting INTERFACE
        $<TARGET_PROPERTY:quarlow_juce_hosting,COMPILE_DEFINITIONS>)
endfunction()
