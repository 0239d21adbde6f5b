#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <string>

namespace quarlow::vst3_host
{
// A VST3 module loaded as a host loads it: the shared object inside the bundle opened with
// dlopen, its entry called with the handle, its factory taken. The module's exit is called at the
// end; the object stays loaded for the process's life, as hosts keep it.
class Vst3Module
{
public:
    explicit Vst3Module (const std::string& sharedObject);
    ~Vst3Module();

    bool isLoaded() const noexcept { return factory != nullptr; }
    const std::string& failure() const noexcept { return whyNot; }
    Steinberg::IPluginFactory* pluginFactory() const noexcept { return factory.get(); }

    // The class id of the module's first class in the category (the audio component), and
    // whether there is one.
    bool findClass (const char* category, Steinberg::TUID classId) const;

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

private:
    void* library = nullptr;
    bool entered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    std::string whyNot;
};
} // namespace quarlow::vst3_host
