#pragma once

#include "MatrixSlotInspector.h"
#include "PageHeader.h"
#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/EmptyState.h"
#include "tessik/widgets/SectionFrame.h"
#include "ui/widgets/RoutingRow.h"

#include <array>
#include <functional>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::matrix
{
class ControlRegistry;
}

namespace quarlow::ui::widgets
{
// The Matrix page: the eight slots as rows, their column headings, the selected slot's inspector
// and a caption that counts active and partial routes. It writes no parameter itself; it keeps
// the selected slot in step with the registry current when it was built (its editor's).
class MatrixPage : public tessik::widgets::SectionFrame
{
public:
    explicit MatrixPage (QuarlowAudioProcessor& processor);
    ~MatrixPage() override;

    // Behind the empty state's "Show me" button.
    std::function<void()> onShowMe;

    void refreshRouteSummary();

    int getActiveRouteCount() const noexcept { return activeRouteCount; }
    int getPartialRouteCount() const noexcept { return partialRouteCount; }
    int getSelectedSlot() const noexcept { return selectedSlot; }

    primitives::PageHeader& getHeader() noexcept { return header; }
    tessik::widgets::EmptyState& getEmptyState() noexcept { return emptyState; }
    MatrixSlotInspector& getInspector() noexcept { return *inspector; }
    RoutingRow& getRow (int slot) { return *rows[(size_t) juce::jlimit (1, 8, slot) - 1]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void applySelectedSlot (int slot);
    void flashDestination (int destination);

    QuarlowAudioProcessor& processor;
    matrix::ControlRegistry& registry;
    primitives::PageHeader header;
    tessik::widgets::EmptyState emptyState;
    std::array<std::unique_ptr<RoutingRow>, 8> rows;
    std::unique_ptr<MatrixSlotInspector> inspector;
    std::unique_ptr<tessik::widgets::AsyncParamListener> listener;
    int activeRouteCount = 0;
    int partialRouteCount = 0;
    int selectedSlot = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixPage)
};
} // namespace quarlow::ui::widgets
