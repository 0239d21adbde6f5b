# The VST3 module's wrapper is the framework's own source with one addition, made at configure time
# into the build folder (Debian's framework is not ours to edit): its editor view takes the keys a
# host hands it through the plug-in API (IPlugView::onKeyDown and onKeyUp), which the framework's
# view refuses. A host that keeps the window system's keyboard for itself (Ardour) passes the keys
# meant for the plug-in that way only, so without it nothing could be typed into the editor there.
# The keys go to ui/hosting/HostKeys (deliverHostKey). A framework whose source no longer has the
# place the addition goes stops the configuration here, rather than building a module without it.
function(quarlow_use_vst3_wrapper_with_host_keys target)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${module_path}/juce_audio_plugin_client")
    set(original "${client}/VST3/juce_VST3_Wrapper.cpp")
    file(READ "${original}" text)

    set(view_anchor "        REFCOUNT_METHODS (Vst::EditorView)\n")
    set(include_anchor "#include <juce_audio_processors/format_types/juce_VST3Common.h>\n")
    foreach(anchor view_anchor include_anchor)
        string(FIND "${text}" "${${anchor}}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${original} has changed: no place for the host keys (${anchor})")
        endif()
    endforeach()

    string(REPLACE "${include_anchor}" "${include_anchor}
// Added by the build (cmake/QuarlowVst3Wrapper.cmake): where the editor view's host keys go.
// (The framework's headers define Component as juce::Component here.)
namespace quarlow::ui::hosting
{
bool deliverHostKey (Component* content, int character, int virtualKey, int modifiers, bool isKeyDown);
}
" text "${text}")
    string(REPLACE "${view_anchor}" "${view_anchor}
        // Added by the build (cmake/QuarlowVst3Wrapper.cmake): keys the host hands over through
        // the plug-in API reach the editor as the window system's would; those it has no use for
        // stay with the host.
        tresult PLUGIN_API onKeyDown (char16 key, int16 keyCode, int16 modifiers) override
        {
            return quarlow::ui::hosting::deliverHostKey (component.get(), (int) key, (int) keyCode, (int) modifiers, true)
                       ? kResultTrue : kResultFalse;
        }

        tresult PLUGIN_API onKeyUp (char16 key, int16 keyCode, int16 modifiers) override
        {
            return quarlow::ui::hosting::deliverHostKey (component.get(), (int) key, (int) keyCode, (int) modifiers, false)
                       ? kResultTrue : kResultFalse;
        }
" text "${text}")
    # Its own folder's headers, named from the module root now that the copy lives elsewhere.
    string(REGEX REPLACE "#include \"\\.\\./utility/([A-Za-z_]+\\.h)\"" "#include <juce_audio_plugin_client/utility/\\1>" text "${text}")

    set(patched "${CMAKE_BINARY_DIR}/framework-with-host-keys/juce_VST3_Wrapper.cpp")
    # Written only when it changes, so a configure run rebuilds nothing.
    file(WRITE "${patched}.new" "${text}")
    configure_file("${patched}.new" "${patched}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    # The framework's wrapper source (which only includes the original) stays out of the target.
    set_source_files_properties("${client}/juce_audio_plugin_client_VST3.cpp" PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${patched}")
endfunction()
