#pragma once

#include "clap/abi/ClapExtensions.h"

namespace clap::helpers
{
// The builder record a host fills a context menu through: its calls reach the virtual hooks of
// the derived class. The record is handed out by address, so the object neither copies nor moves.
class ContextMenuBuilder
{
public:
    ContextMenuBuilder() noexcept;
    virtual ~ContextMenuBuilder() = default;

    ContextMenuBuilder (const ContextMenuBuilder&) = delete;
    ContextMenuBuilder& operator= (const ContextMenuBuilder&) = delete;

    const clap_context_menu_builder_t* builder() const noexcept { return &record; }

    virtual bool addItem (clap_context_menu_item_kind_t kind, const void* data) = 0;
    virtual bool supports (clap_context_menu_item_kind_t kind) const noexcept = 0;

private:
    clap_context_menu_builder_t record {};
};
} // namespace clap::helpers
