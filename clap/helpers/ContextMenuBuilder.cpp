/*
 * Fills a C callback table whose functions recover the C++ object from the record's ctx pointer
 * and forward to its virtual hooks, answering false when the record or its ctx is null.
 */
#include "clap/helpers/ContextMenuBuilder.h"

namespace clap::helpers
{
namespace
{
ContextMenuBuilder* builderFrom (const clap_context_menu_builder_t* record) noexcept
{
    return record != nullptr ? static_cast<ContextMenuBuilder*> (record->ctx) : nullptr;
}
} // namespace

ContextMenuBuilder::ContextMenuBuilder() noexcept
{
    record.ctx = this;
    // Nothing may unwind into the host: a failing item is an item not added.
    record.add_item = [] (const clap_context_menu_builder_t* b, clap_context_menu_item_kind_t kind, const void* data) {
        try
        {
            auto* self = builderFrom (b);
            return self != nullptr && self->addItem (kind, data);
        }
        catch (...)
        {
            return false;
        }
    };
    // No try block is needed here because the supports hook is declared noexcept.
    record.supports = [] (const clap_context_menu_builder_t* b, clap_context_menu_item_kind_t kind) {
        auto* self = builderFrom (b);
        return self != nullptr && self->supports (kind);
    };
}
} // namespace clap::helpers
