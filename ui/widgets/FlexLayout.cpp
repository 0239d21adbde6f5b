/*
 * Runs a single-line flex layout over a list of items, with one shared helper behind the column
 * and row forms, which differ only in direction.
 */
#include "FlexLayout.h"

namespace quarlow::ui::widgets
{
namespace
{
juce::FlexBox layoutFlex (juce::FlexBox::Direction direction, juce::Array<juce::FlexItem> items, juce::Rectangle<float> area,
                          juce::FlexBox::AlignItems alignItems)
{
    juce::FlexBox box;
    box.flexDirection = direction;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::stretch;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    box.alignItems = alignItems;
    box.items = std::move (items);
    // Besides storing the bounds in the box's own items, this moves any component attached to an
    // item. The caller's array was taken by value, so the computed bounds are found only in the
    // returned box.
    box.performLayout (area);
    return box;
}
} // namespace

juce::FlexBox layoutColumn (juce::Array<juce::FlexItem> items, juce::Rectangle<float> area, juce::FlexBox::AlignItems alignItems)
{
    return layoutFlex (juce::FlexBox::Direction::column, std::move (items), area, alignItems);
}

juce::FlexBox layoutRow (juce::Array<juce::FlexItem> items, juce::Rectangle<float> area, juce::FlexBox::AlignItems alignItems)
{
    return layoutFlex (juce::FlexBox::Direction::row, std::move (items), area, alignItems);
}
} // namespace quarlow::ui::widgets
