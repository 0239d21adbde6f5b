#pragma once

#include "pluginterfaces/base/funknown.h"

#include <atomic>

// The host's side of one plug-in API interface: reference counted as the API counts (made with one
// reference, which its maker holds; gone at the last release).
namespace quarlow::vst3_host
{
template <typename Interface>
class HostObject : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Interface::iid) || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }
        return queryOtherInterface (iid, object);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    // How many references are held now, the maker's included.
    Steinberg::uint32 referenceCount() const noexcept { return references.load(); }

protected:
    virtual ~HostObject() = default;

    // Interfaces the object answers beside its own.
    virtual Steinberg::tresult queryOtherInterface (const Steinberg::TUID, void** object)
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

private:
    std::atomic<Steinberg::uint32> references { 1 };
};
} // namespace quarlow::vst3_host
