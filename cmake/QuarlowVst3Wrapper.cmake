# The VST3 module's wrapper is the framework's own source with a few changes, made at configure time
# into the build folder (Debian's framework is not ours to edit). A framework whose source no longer
# has a place a change goes stops the configuration here, rather than building a module without it.
#
# - Host keys: the editor view takes the keys a host hands it through the plug-in API
#   (IPlugView::onKeyDown and onKeyUp), which the framework's view refuses. A host that keeps the
#   window system's keyboard for itself (Ardour) passes the keys meant for the plug-in that way
#   only, so without it nothing could be typed into the editor there. The keys go to
#   ui/hosting/HostKeys (deliverHostKey).
# - The host's run loop: the framework's views share one handler of the framework's file
#   descriptors (its X connection, its message queue), which it attaches to one of the run loops
#   the views were given. At removed() the framework asked the view's frame for its run loop again
#   (a host may have cleared or changed the frame by then) and erased every entry of that loop
#   from its list: hosts hand every view the same loop, so closing one editor detached the handler
#   from the host's loop while other editors were open, and those stopped painting and taking
#   input for good. It also kept a reference to each loop it was given. Now each view registers
#   the loop it got at attached(), holds it, and gives up exactly that one entry at removed() (or
#   at its end, if removed() never came); the handler moves to a loop still registered.
# - X errors: while a view's window is embedded in the host's, the X errors of the framework's
#   connection are kept from the host's handler, which would end the host
#   (ui/hosting/EmbeddedWindowErrors), until removed() has torn the window down.
function(quarlow_use_own_vst3_wrapper target)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${module_path}/juce_audio_plugin_client")
    set(original "${client}/VST3/juce_VST3_Wrapper.cpp")
    file(READ "${original}" text)

    set(include_anchor "#include <juce_audio_processors/format_types/juce_VST3Common.h>\n")
    set(view_anchor "        REFCOUNT_METHODS (Vst::EditorView)\n")
    set(frame_registration_anchor [=[
    void registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
        {
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();
        }
    }

    void unregisterHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });
    }
]=])
    set(attached_anchor "            eventHandler->registerHandlerForFrame (plugFrame);\n")
    set(removed_anchor "            eventHandler->unregisterHandlerForFrame (plugFrame);\n")
    set(members_anchor "        SharedResourcePointer<EventHandler> eventHandler;\n")
    foreach(anchor include_anchor view_anchor frame_registration_anchor attached_anchor removed_anchor members_anchor)
        string(FIND "${text}" "${${anchor}}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${original} has changed: no place for the build's changes (${anchor})")
        endif()
    endforeach()

    string(REPLACE "${include_anchor}" "${include_anchor}
// Added by the build (cmake/QuarlowVst3Wrapper.cmake): where the editor view's host keys go, and
// what keeps the X errors of its embedded window from the host.
// (The framework's headers define Component as juce::Component here.)
#include \"ui/hosting/EmbeddedWindowErrors.h\"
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

    string(REPLACE "${frame_registration_anchor}" [=[
    // Changed by the build (cmake/QuarlowVst3Wrapper.cmake): each view registers the loop its frame
    // gave it and gives up that one entry again (several views may have the same loop).
    void registerRunLoop (Steinberg::Linux::IRunLoop* runLoop)
    {
        refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
        updateCurrentMessageThread();
    }

    void unregisterRunLoop (Steinberg::Linux::IRunLoop* runLoop)
    {
        refreshAttachedEventLoop ([this, runLoop]
        {
            if (const auto entry = hostRunLoops.find (runLoop); entry != hostRunLoops.end())
                hostRunLoops.erase (entry);
        });
    }

    // One view's registration: the run loop its frame gave it at attached(), held (the reference
    // the frame's query added is this one's) until the view gives it up or ends.
    class RunLoopRegistration
    {
    public:
        RunLoopRegistration() = default;
        ~RunLoopRegistration() { giveUp(); }

        void registerWith (EventHandler& handlerIn, IPlugFrame* plugFrame)
        {
            giveUp();
            if (plugFrame == nullptr || ! runLoop.loadFrom (plugFrame) || runLoop == nullptr)
            {
                runLoop = nullptr;
                return;
            }
            handler = &handlerIn;
            handler->registerRunLoop (runLoop.get());
        }

        void giveUp()
        {
            if (handler != nullptr && runLoop != nullptr)
                handler->unregisterRunLoop (runLoop.get());
            handler = nullptr;
            runLoop = nullptr;
        }

        RunLoopRegistration (const RunLoopRegistration&) = delete;
        RunLoopRegistration& operator= (const RunLoopRegistration&) = delete;

    private:
        EventHandler* handler = nullptr;
        VSTComSmartPtr<Steinberg::Linux::IRunLoop> runLoop;
    };
]=] text "${text}")

    string(REPLACE "${attached_anchor}" [=[
            // Changed by the build (cmake/QuarlowVst3Wrapper.cmake): the loop is the one this view
            // gives up at removed(), and the window's X errors stay away from the host until then.
            hostRunLoop.registerWith (*eventHandler, plugFrame);
            if (embeddedWindowErrors == nullptr)
                embeddedWindowErrors = std::make_unique<quarlow::ui::hosting::EmbeddedWindowErrors>();
]=] text "${text}")

    string(REPLACE "${removed_anchor}" [=[
            // Changed by the build (cmake/QuarlowVst3Wrapper.cmake): the loop registered at
            // attached(), whatever the frame is now; the errors of the window's teardown above
            // still arrive while they are kept from the host.
            hostRunLoop.giveUp();
            embeddedWindowErrors.reset();
]=] text "${text}")

    # Declared before the content component, so that a view ending without removed() tears its
    # window down before these go.
    string(REPLACE "${members_anchor}" "${members_anchor}
        // Added by the build (cmake/QuarlowVst3Wrapper.cmake).
        EventHandler::RunLoopRegistration hostRunLoop;
        std::unique_ptr<quarlow::ui::hosting::EmbeddedWindowErrors> embeddedWindowErrors;
" text "${text}")

    # Its own folder's headers, named from the module root now that the copy lives elsewhere.
    string(REGEX REPLACE "#include \"\\.\\./utility/([A-Za-z_]+\\.h)\"" "#include <juce_audio_plugin_client/utility/\\1>" text "${text}")

    set(patched "${CMAKE_BINARY_DIR}/framework-vst3-wrapper/juce_VST3_Wrapper.cpp")
    # Written only when it changes, so a configure run rebuilds nothing.
    file(WRITE "${patched}.new" "${text}")
    configure_file("${patched}.new" "${patched}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    # The framework's wrapper source (which only includes the original) stays out of the target.
    set_source_files_properties("${client}/juce_audio_plugin_client_VST3.cpp" PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${patched}")
endfunction()
