/*
 * Loads a plug-in's shared object, runs its entry function and holds its factory for the class
 * lookups. Each failed step records a reason and leaves the factory null, which is what counts as
 * not loaded.
 */
#include "Vst3Module.h"

#include <dlfcn.h>

#include <cstring>

namespace quarlow::vst3_host
{
using namespace Steinberg;

Vst3Module::Vst3Module (const std::string& sharedObject)
{
    // RTLD_NOW makes an unresolved function fail here, not at its first call; RTLD_LOCAL keeps the
    // module's symbols from resolving those of others.
    library = dlopen (sharedObject.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        whyNot = std::string ("cannot load the module: ") + dlerror();
        return;
    }
    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*)();
    auto* moduleEntry = reinterpret_cast<Entry> (dlsym (library, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));
    if (moduleEntry == nullptr || getFactory == nullptr)
    {
        whyNot = "the module exports no ModuleEntry or GetPluginFactory";
        return;
    }
    if (! moduleEntry (library))
    {
        whyNot = "the module's entry failed";
        return;
    }
    // Set only after the entry succeeded, so the exit is called only to match it.
    entered = true;
    // The factory comes with a reference for the caller.
    factory = IPtr<IPluginFactory> (getFactory(), false);
    if (factory == nullptr)
        whyNot = "the module gives no factory";
}

Vst3Module::~Vst3Module()
{
    // Released first, because the factory belongs to the module and must not be used after its
    // exit.
    factory = nullptr;
    if (entered)
        if (auto* moduleExit = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit")))
            moduleExit();
}

bool Vst3Module::findClass (const char* category, TUID classId) const
{
    if (factory == nullptr)
        return false;
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, category) == 0)
        {
            // The array parameter is a pointer to the caller's id, which stays untouched when no
            // class matches.
            std::memcpy (classId, info.cid, sizeof (TUID));
            return true;
        }
    }
    return false;
}
} // namespace quarlow::vst3_host
