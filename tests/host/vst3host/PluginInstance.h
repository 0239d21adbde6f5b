#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <optional>
#include <string>

namespace quarlow::vst3_host
{
class Vst3Module;

// One plug-in made as a host makes it: the audio component and its edit controller from the
// module's factory, each initialised with the host's context, the two connected, and the
// component's state handed to the controller. Edits the controller reports go to the host's
// component handler, which takes them as a host does (the controller already holds the value).
class PluginInstance
{
public:
    explicit PluginInstance (const Vst3Module& module);
    // Torn down as below, if not yet.
    ~PluginInstance();

    bool isReady() const noexcept { return controller != nullptr; }
    const std::string& failure() const noexcept { return whyNot; }
    Steinberg::Vst::IEditController* editController() const noexcept { return controller.get(); }

    // The parameter a host shows under this title.
    std::optional<Steinberg::Vst::ParamID> parameterNamed (const char* title) const;
    double normalisedValue (Steinberg::Vst::ParamID id) const;
    // The normalised value the plug-in reads this text as.
    std::optional<double> normalisedValueOf (Steinberg::Vst::ParamID id, const char* text) const;

    // As a host ends an instance: disconnected, the controller and the component terminated and
    // released (any view of it released before).
    void tearDown();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

private:
    Steinberg::IPtr<Steinberg::FUnknown> hostContext;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool controllerIsComponent = false;
    std::string whyNot;
};
} // namespace quarlow::vst3_host
