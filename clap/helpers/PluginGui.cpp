/*
 * Puts the host's gui calls through a small state machine before they reach the derived class. A
 * window exists from a successful create until destroy, and its floating flag, fixed at create,
 * decides whether it may be given a parent or a transient owner. The entry points test those
 * flags, kept in Plugin, then call the matching hook; the table at the end is what
 * Plugin::extension hands to the host. destroyGui resets the flags, after which create is accepted
 * again.
 */
#include "clap/helpers/Plugin.h"

#include <string>

namespace clap::helpers
{
// The gui extension's functions: the checks of the window's lifecycle, then the hook. A refused
// call answers false and leaves the window's state as it was.
struct GuiEntryPoints
{
    // The common start of the gui calls, all of which belong to the main thread. The checks return
    // nothing to act on, so the entry point continues whatever they find; only its own tests
    // refuse a call.
    static Plugin& prologue (const clap_plugin_t* p, const char* method) noexcept
    {
        auto& self = Plugin::from (p, method);
        self.ensureInitialised (nullptr);
        self.hostAccess.checkMainThread (method);
        return self;
    }

    // The check shared by the calls that need a window: logs and answers false without one.
    static bool requireCreated (const Plugin& self, const char* method) noexcept
    {
        // Returning a bool lets callers write the check and the hook as one && expression, in
        // which the hook is not called without a window.
        if (self.guiCreated)
            return true;
        self.hostMisbehaving (std::string (method) + "() was called without a prior call to clap_plugin_gui.create()");
        return false;
    }

    // The same for the calls that write a size back.
    static bool requireCreatedWithSize (const Plugin& self, const char* method, const std::uint32_t* width,
                                        const std::uint32_t* height) noexcept
    {
        // The window is tested first, so a call with neither a window nor valid pointers is logged
        // once, for the missing window.
        if (! requireCreated (self, method))
            return false;
        // Both pointers are needed: a host interested in the width alone still has to supply a
        // height.
        if (width != nullptr && height != nullptr)
            return true;
        self.hostMisbehaving (std::string (method) + "() was called with a null pointer");
        return false;
    }

    static bool isApiSupported (const clap_plugin_t* p, const char* api, bool isFloating)
    {
        auto& self = prologue (p, "clap_plugin_gui.is_api_supported");
        // Needs no window, as a host asks this before it decides what to create. A null api is
        // simply unsupported: the answer is false, with no log entry, and the hook never sees the
        // null.
        return api != nullptr && self.guiIsApiSupported (api, isFloating);
    }

    static bool getPreferredApi (const clap_plugin_t* p, const char** api, bool* isFloating)
    {
        auto& self = prologue (p, "clap_plugin_gui.get_preferred_api");
        if (api == nullptr || isFloating == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_gui.get_preferred_api() was called with a null pointer");
            return false;
        }
        return self.guiGetPreferredApi (api, isFloating);
    }

    static bool create (const clap_plugin_t* p, const char* api, bool isFloating)
    {
        auto& self = prologue (p, "clap_plugin_gui.create");
        // One window at a time: a second create is refused until destroy has run, and the existing
        // window's flags stay untouched.
        if (self.guiCreated)
        {
            self.hostMisbehaving ("clap_plugin_gui.create() was called while the plugin gui was already created");
            return false;
        }
        // An embedded window needs a named window system, because the host will supply a parent of
        // that kind. A floating one may leave the choice open, so null with isFloating true passes
        // and null with false is refused.
        if (api == nullptr && ! isFloating)
        {
            self.hostMisbehaving ("clap_plugin_gui.create() was called with a null api and a non floating window");
            return false;
        }
        // A null api gets this far only for a floating window. It must not be assigned, since a
        // std::string cannot be built from null; the stored name then stays as it was.
        if (api != nullptr)
            self.guiWindowSystem = api;
        // Set before the hook runs, so guiCreate can already read the window system and the
        // floating flag through the getters. isGuiCreated still answers false at that point.
        self.guiFloating = isFloating;
        self.guiParented = false;
        bool created = false;
        try
        {
            created = self.guiCreate (api, isFloating);
        }
        catch (...)
        {
            self.pluginMisbehaving ("clap_plugin_gui.create() failed with an exception");
        }
        // Set only on success, so after a failed create the calls that need a window are still
        // refused and the host may try create again.
        if (created)
            self.guiCreated = true;
        return created;
    }

    static void destroy (const clap_plugin_t* p)
    {
        auto& self = prologue (p, "clap_plugin_gui.destroy");
        // A second destroy, or one after a failed create, is logged and stops here, so the hook
        // runs once for each window created.
        if (! self.guiCreated)
        {
            self.hostMisbehaving ("clap_plugin_gui.destroy() was called while the plugin gui not created");
            return;
        }
        self.destroyGui();
    }

    static bool setScale (const clap_plugin_t* p, double scale)
    {
        auto& self = prologue (p, "clap_plugin_gui.set_scale");
        return requireCreated (self, "clap_plugin_gui.set_scale") && self.guiSetScale (scale);
    }

    static bool getSize (const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height)
    {
        auto& self = prologue (p, "clap_plugin_gui.size");
        return requireCreatedWithSize (self, "clap_plugin_gui.size", width, height) && self.guiGetSize (width, height);
    }

    static bool canResize (const clap_plugin_t* p)
    {
        auto& self = prologue (p, "clap_plugin_gui.can_resize");
        return requireCreated (self, "clap_plugin_gui.can_resize") && self.guiCanResize();
    }

    static bool getResizeHints (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
    {
        auto& self = prologue (p, "clap_plugin_gui.get_resize_hints");
        // The missing window is logged, while null hints just answer false.
        if (! requireCreated (self, "clap_plugin_gui.get_resize_hints"))
            return false;
        return hints != nullptr && self.guiGetResizeHints (hints);
    }

    static bool adjustSize (const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height)
    {
        auto& self = prologue (p, "clap_plugin_gui.adjust_size");
        return requireCreatedWithSize (self, "clap_plugin_gui.adjust_size", width, height)
               && self.guiAdjustSize (width, height);
    }

    // Resizes the window to the host's size. It refuses without a window or when the plug-in says
    // it cannot be resized; a size the plug-in would have adjusted is logged but still passed on.
    static bool setSize (const clap_plugin_t* p, std::uint32_t width, std::uint32_t height)
    {
        auto& self = prologue (p, "clap_plugin_gui.set_size");
        if (! self.guiCreated)
        {
            self.hostMisbehaving ("clap_plugin_gui.set_size() was called without a prior call to clap_plugin_gui.create()");
            return false;
        }
        if (! self.guiCanResize())
        {
            self.hostMisbehaving ("clap_plugin_gui.set_size() was called but the gui is not resizable");
            return false;
        }
        // Adjusts copies, so that the requested size survives for the message and for the final
        // call.
        auto adjustedWidth = width, adjustedHeight = height;
        // If guiAdjustSize turns 805x600 into 800x600, the log reads 805x600 vs 800x600 and
        // guiSetSize still receives 805x600, so that hook has to cope with sizes it would not have
        // chosen. When the adjustment answers false there is nothing to compare and no complaint.
        if (self.guiAdjustSize (&adjustedWidth, &adjustedHeight) && (adjustedWidth != width || adjustedHeight != height))
            self.hostMisbehaving ("clap_plugin_gui.set_size() was called with a size which was not adjusted by "
                                  "clap_plugin_gui.adjust_size(): "
                                  + std::to_string (width) + "x" + std::to_string (height) + " vs "
                                  + std::to_string (adjustedWidth) + "x" + std::to_string (adjustedHeight));
        return self.guiSetSize (width, height);
    }

    static bool setParent (const clap_plugin_t* p, const clap_window_t* window)
    {
        auto& self = prologue (p, "clap_plugin_gui.set_parent");
        if (! self.guiCreated)
        {
            self.hostMisbehaving ("clap_plugin_gui.set_parent() was called while the plugin gui was not created");
            return false;
        }
        // Parenting is for embedded windows and set_transient for floating ones; the flag chosen
        // at create rules out one of the two for the window's whole life.
        if (self.guiFloating)
        {
            self.hostMisbehaving ("clap_plugin_gui.set_parent() was called while the plugin gui is a floating window, "
                                  "use set_transient() instead");
            return false;
        }
        if (window == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_gui.set_parent() was called with a null window");
            return false;
        }
        // The parented flag follows a successful hook only. If a later call fails after an earlier
        // one succeeded, the flag stays true.
        if (! self.guiSetParent (window))
            return false;
        self.guiParented = true;
        return true;
    }

    static bool setTransient (const clap_plugin_t* p, const clap_window_t* window)
    {
        auto& self = prologue (p, "clap_plugin_gui.set_transient");
        if (! self.guiCreated)
        {
            self.hostMisbehaving ("clap_plugin_gui.set_transient() was called while the plugin gui was not created");
            return false;
        }
        // The opposite of the set_parent test. A transient window stays floating, so guiParented
        // is not touched here.
        if (! self.guiFloating)
        {
            self.hostMisbehaving ("clap_plugin_gui.set_transient() was called while the plugin gui isn't a floating window, "
                                  "use set_parent() instead");
            return false;
        }
        return self.guiSetTransient (window);
    }

    static void suggestTitle (const clap_plugin_t* p, const char* title)
    {
        auto& self = prologue (p, "clap_plugin_gui.suggest_title");
        if (! self.guiCreated)
        {
            self.hostMisbehaving ("clap_plugin_gui.suggest_title() was called without a prior call to clap_plugin_gui.create()");
            return;
        }
        // An embedded window sits inside the host's own, where a title of its own has no place.
        if (! self.guiFloating)
        {
            self.hostMisbehaving ("clap_plugin_gui.suggest_title() but the gui was not created as a floating window");
            return;
        }
        if (title == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_gui.suggest_title() was called with a null title");
            return;
        }
        self.guiSuggestTitle (title);
    }

    static bool show (const clap_plugin_t* p)
    {
        auto& self = prologue (p, "clap_plugin_gui.show");
        // Only the window's existence is required: an embedded window that has not been given a
        // parent yet still reaches guiShow.
        return requireCreated (self, "clap_plugin_gui.show") && self.guiShow();
    }

    static bool hide (const clap_plugin_t* p)
    {
        auto& self = prologue (p, "clap_plugin_gui.hide");
        return requireCreated (self, "clap_plugin_gui.hide") && self.guiHide();
    }
};

// Positional, so the order must follow clap_plugin_gui_t. Several entries share a signature, such
// as getSize and adjustSize, setParent and setTransient, or show and hide; swapping such a pair
// compiles and sends the host to the wrong function.
const clap_plugin_gui_t Plugin::guiTable {
    GuiEntryPoints::isApiSupported, GuiEntryPoints::getPreferredApi, GuiEntryPoints::create,
    GuiEntryPoints::destroy,        GuiEntryPoints::setScale,        GuiEntryPoints::getSize,
    GuiEntryPoints::canResize,      GuiEntryPoints::getResizeHints,  GuiEntryPoints::adjustSize,
    GuiEntryPoints::setSize,        GuiEntryPoints::setParent,       GuiEntryPoints::setTransient,
    GuiEntryPoints::suggestTitle,   GuiEntryPoints::show,            GuiEntryPoints::hide,
};

// Does not test guiCreated itself, so callers have to make sure there is a window, as the destroy
// entry point does.
void Plugin::destroyGui() noexcept
{
    try
    {
        guiDestroy();
    }
    catch (...)
    {
        pluginMisbehaving ("clap_plugin_gui.destroy() failed with an exception");
    }
    // Cleared after the hook, so guiDestroy can still ask what kind of window it is closing. The
    // window system name is kept until a later create replaces it.
    guiCreated = false;
    guiFloating = false;
    guiParented = false;
}
} // namespace clap::helpers
