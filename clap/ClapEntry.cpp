// The module's one export and its plug-in factory.
#include "ClapDescriptor.h"
#include "ClapJuceWrapper.h"
#include "FrameworkLifetime.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// The host calls this through a C function pointer, so no exception may cross it: a failed acquire
// becomes false.
bool entryInit (const char*)
{
    try
    {
        framework_lifetime::acquire();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Gives back what entryInit acquired. With no result to return, a failure here is swallowed.
void entryDeinit()
{
    try
    {
        framework_lifetime::release();
    }
    catch (...)
    {
    }
}

std::uint32_t getPluginCount (const clap_plugin_factory_t*) { return 1; }

const clap_plugin_descriptor_t* getPluginDescriptor (const clap_plugin_factory_t*, std::uint32_t) { return &quarlowClapDescriptor; }

// A null id is printed as empty text, because appending a null pointer to a std::string is
// undefined.
void reportUnknownPluginId (const char* requested)
{
    // Standard output is the result channel of many hosts' scanners: the warning must not land there.
    const std::string line = std::string ("Warning: CLAP asked for plugin_id '") + (requested != nullptr ? requested : "")
                             + "' and JuceCLAPWrapper ID is '" + quarlowClapDescriptor.id + "'\n";
    std::fputs (line.c_str(), stderr);
    std::fflush (stderr);
}

const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
{
    try
    {
        // The framework must exist while the processor is built; the wrapper then holds its own.
        const framework_lifetime::Hold frameworkScope;

        // The text is compared, not the pointer, since a host may pass its own copy of the id.
        if (pluginId == nullptr || std::strcmp (pluginId, quarlowClapDescriptor.id) != 0)
        {
            reportUnknownPluginId (pluginId);
            return nullptr;
        }
        // The null test comes first because the version is read through host; a host announcing
        // 0.x is turned down.
        if (host == nullptr || ! clap_version_is_compatible (host->clap_version))
            return nullptr;

        // Declared after frameworkScope, so if building the wrapper throws, the processor is gone
        // before the framework hold is.
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        if (processor == nullptr)
            return nullptr;
        // Nothing here deletes the wrapper once its clap_plugin_t has been handed out.
        auto* wrapper = new ClapJuceWrapper (host, std::move (processor));
        return wrapper->clapPlugin();
    }
    catch (...)
    {
        return nullptr;
    }
}

const clap_plugin_factory_t pluginFactory { getPluginCount, getPluginDescriptor, createPlugin };

// Null is the answer for every factory id but the plug-in factory's.
const void* getFactory (const char* factoryId)
{
    if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &pluginFactory;
    return nullptr;
}
} // namespace

// C linkage keeps the symbol unmangled, as hosts look it up by the name clap_entry.
extern "C" const clap_plugin_entry_t clap_entry { CLAP_VERSION, entryInit, entryDeinit, getFactory };
