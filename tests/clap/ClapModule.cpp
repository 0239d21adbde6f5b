/*
 * Loads the plug-in module on first use and hands its entry and factory to the tests, throwing if
 * a step fails.
 */
#include "ClapModule.h"

#include <dlfcn.h>
#include <stdexcept>

namespace quarlow::clap_test
{
ClapModule& ClapModule::get()
{
    // Built on the first call; if the constructor throws, the next call tries again.
    static ClapModule module;
    return module;
}

ClapModule::ClapModule() : modulePath (QUARLOW_CLAP_MODULE)
{
    // RTLD_NOW makes unresolved symbols fail here, not in mid-test, and RTLD_LOCAL keeps the
    // module's symbols away from later lookups.
    libraryHandle = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (libraryHandle == nullptr)
        throw std::runtime_error (std::string ("cannot load ") + modulePath + ": " + dlerror());
    pluginEntry = static_cast<const clap_plugin_entry_t*> (dlsym (libraryHandle, "clap_entry"));
    if (pluginEntry == nullptr)
        throw std::runtime_error ("the module exports no clap_entry");
}

EntryScope::EntryScope()
{
    const auto& entry = ClapModule::get().entry();
    ok = entry.init (ClapModule::get().path().c_str());
    if (ok)
        pluginFactory = static_cast<const clap_plugin_factory_t*> (entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (pluginFactory == nullptr)
        throw std::runtime_error ("the module's entry gave no plug-in factory");
}

EntryScope::~EntryScope()
{
    if (ok)
        ClapModule::get().entry().deinit();
}
} // namespace quarlow::clap_test
