/*
 * Builds a working plug-in from a loaded module and answers questions about its parameters. The
 * constructor goes step by step from component to controller to connection to state, and stops at
 * the first step that fails, leaving the reason in whyNot and the controller null. The queries go
 * through the controller and cope with its absence. Teardown undoes the steps in reverse and
 * clears each pointer, so the destructor can run it again after an explicit call.
 */
#include "PluginInstance.h"

#include "HostObject.h"
#include "MemoryStream.h"
#include "Vst3Module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <cstring>

namespace quarlow::vst3_host
{
using namespace Steinberg;

namespace
{
class HostApplication final : public HostObject<Vst::IHostApplication>
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        // Plain ASCII, so widening each char gives valid UTF-16; the 17 characters and the
        // terminator fit the 128 places.
        const char* ours = "Quarlow test host";
        std::size_t i = 0;
        for (; ours[i] != 0; ++i)
            name[i] = static_cast<Vst::TChar> (ours[i]);
        name[i] = 0;
        return kResultOk;
    }
    // The plug-ins talk through their connection points directly; the host makes no messages.
    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kResultFalse;
    }
};

// Accepts each notification without storing or forwarding it. The controller still needs a handler
// to report to while an editor is in use.
class ComponentHandler final : public HostObject<Vst::IComponentHandler>
{
public:
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
};

// Stops at the terminator or after 128 units, so a title that fills the whole array is read no
// further than its end.
std::u16string asTitle (const Vst::String128 text)
{
    std::u16string title;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        title += static_cast<char16_t> (text[i]);
    return title;
}
} // namespace

PluginInstance::PluginInstance (const Vst3Module& module)
{
    TUID componentId {};
    if (! module.findClass (kVstAudioEffectClass, componentId))
    {
        // A module that did not load finds no class either, so its own reason is passed on in that
        // case.
        whyNot = module.isLoaded() ? "the module has no audio component" : module.failure();
        return;
    }
    // The false tells IPtr to take over the reference that the new object starts with; adding
    // another would keep the object from ever being freed.
    hostContext = IPtr<FUnknown> (new HostApplication(), false);
    componentHandler = IPtr<Vst::IComponentHandler> (new ComponentHandler(), false);

    auto* factory = module.pluginFactory();
    Vst::IComponent* madeComponent = nullptr;
    if (factory->createInstance (componentId, Vst::IComponent::iid, reinterpret_cast<void**> (&madeComponent)) != kResultOk
        || madeComponent == nullptr)
    {
        whyNot = "the factory made no component";
        return;
    }
    component = IPtr<Vst::IComponent> (madeComponent, false);
    if (component->initialize (hostContext) != kResultOk)
    {
        whyNot = "the component did not initialise";
        return;
    }

    // A single object may be both; otherwise the controller is a class of its own.
    Vst::IEditController* madeController = nullptr;
    // An object that is both was already initialised as the component, so this branch must not
    // initialise it again. The query hands out a reference of its own, which the controller
    // pointer takes over below.
    if (component->queryInterface (Vst::IEditController::iid, reinterpret_cast<void**> (&madeController)) == kResultOk
        && madeController != nullptr)
        controllerIsComponent = true;
    else
    {
        TUID controllerId {};
        if (component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&madeController)) != kResultOk
            || madeController == nullptr)
        {
            whyNot = "the factory made no edit controller";
            return;
        }
        if (madeController->initialize (hostContext) != kResultOk)
        {
            // No IPtr holds the controller yet, so its reference is given back by hand.
            madeController->release();
            whyNot = "the edit controller did not initialise";
            return;
        }
    }
    controller = IPtr<Vst::IEditController> (madeController, false);
    controller->setComponentHandler (componentHandler);

    // A single object has no second half to be connected to.
    if (! controllerIsComponent)
    {
        Vst::IConnectionPoint* fromComponent = nullptr;
        Vst::IConnectionPoint* fromController = nullptr;
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&fromComponent));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&fromController));
        componentConnection = IPtr<Vst::IConnectionPoint> (fromComponent, false);
        controllerConnection = IPtr<Vst::IConnectionPoint> (fromController, false);
        // Connected only when both sides offer a connection point, and then in both directions, so
        // that either can send to the other.
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->connect (controllerConnection);
            controllerConnection->connect (componentConnection);
        }
    }

    MemoryStream state;
    if (component->getState (&state) == kResultOk)
    {
        // Writing left the position at the end; without going back, the controller would read zero
        // bytes.
        state.rewind();
        controller->setComponentState (&state);
    }
}

PluginInstance::~PluginInstance()
{
    tearDown();
}

// The two halves are disconnected while both still exist, then the controller goes before the
// component. After a first call all four pointers are null, so a second one does nothing.
void PluginInstance::tearDown()
{
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    componentConnection = nullptr;
    controllerConnection = nullptr;
    if (controller != nullptr)
    {
        // Takes the handler away before the controller ends, so that it keeps no pointer to an
        // object this instance is about to let go.
        controller->setComponentHandler (nullptr);
        // A single object is terminated once, through the component below.
        if (! controllerIsComponent)
            controller->terminate();
    }
    controller = nullptr;
    if (component != nullptr)
        component->terminate();
    component = nullptr;
}

// Compares whole titles, case included, and gives the first match. The title is widened char by
// char, so it has to be ASCII. Without a controller the loop makes no pass and the result is
// empty.
std::optional<Vst::ParamID> PluginInstance::parameterNamed (const char* title) const
{
    std::u16string wanted;
    for (const char* c = title; *c != 0; ++c)
        wanted += static_cast<char16_t> (*c);
    for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == kResultOk && asTitle (info.title) == wanted)
            return info.id;
    }
    return std::nullopt;
}

double PluginInstance::normalisedValue (Vst::ParamID id) const
{
    // Normalised values lie between 0 and 1, so -1 cannot be mistaken for one.
    return controller != nullptr ? controller->getParamNormalized (id) : -1.0;
}

std::optional<double> PluginInstance::normalisedValueOf (Vst::ParamID id, const char* text) const
{
    Vst::String128 wide {};
    // Copies at most 127 units; the array starts zeroed, so the last one stays as the terminator.
    for (std::size_t i = 0; text[i] != 0 && i < 127; ++i)
        wide[i] = static_cast<Vst::TChar> (text[i]);
    Vst::ParamValue value = 0.0;
    if (controller == nullptr || controller->getParamValueByString (id, wide, value) != kResultOk)
        return std::nullopt;
    return value;
}
} // namespace quarlow::vst3_host
