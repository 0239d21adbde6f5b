#include "ComponentSearch.h"
#include "MatrixTestSupport.h"
#include "ScopedEnvironment.h"
#include "ValueControlTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/Editor.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/matrix/ModulationReadout.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/ParameterAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace quarlow::ui::matrix;
using quarlow::ui::choiceIndex;
using quarlow::ui::getParameterValue;

// One control of the editor as its menu, its drop target and its parameter.
struct Control
{
    juce::Component* component = nullptr;
    tessik::widgets::ValueControlMenu* menu = nullptr;
    juce::DragAndDropTarget* dropTarget = nullptr;
    juce::String parameterId;
    bool modulated = false; // the knob's modulation flag; scrub fields have none
};

std::vector<Control> controlsOf (juce::Component& root)
{
    std::vector<Control> controls;
    for (auto* knob : quarlow::test::findAll<tessik::widgets::Knob> (root))
        controls.push_back ({ knob, knob, knob, knob->getParameterId() });
    for (auto* field : quarlow::test::findAll<tessik::widgets::ScrubField> (root))
        controls.push_back ({ field, field, field, field->getParameterId() });
    return controls;
}

struct MenuEntries
{
    juce::StringArray texts;
    std::vector<int> sourceItems; // the ids of the "Modulate from" items
};

MenuEntries entriesOf (const juce::PopupMenu& menu)
{
    MenuEntries entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.texts.add (item.text);
        if (item.subMenu != nullptr && item.text == "Modulate from")
            for (juce::PopupMenu::MenuItemIterator source (*item.subMenu); source.next();)
                entries.sourceItems.push_back (source.getItem().itemID);
    }
    return entries;
}

// Targets that hold a depth but no destination in a slot that has a source: a route to "OFF".
int routesToOff (QuarlowAudioProcessor& p)
{
    int count = 0;
    for (int slot = 1; slot <= numSlots; ++slot)
        if (choiceIndex (p.apvts, slotSourceId (slot)) > 0)
            for (int target = 1; target <= numTargets; ++target)
                if (choiceIndex (p.apvts, targetDestId (slot, target)) == 0 && std::abs (getParameterValue (p.apvts, targetDepthId (slot, target))) > 1.0e-4f)
                    ++count;
    return count;
}

// The matrix back as a fresh sound has it: velocity to amp in slot 1, nothing else.
void freshMatrix (QuarlowAudioProcessor& p)
{
    for (int slot = 1; slot <= numSlots; ++slot)
    {
        std::vector<const quarlow::params::Parameter*> rows { &quarlow::params::modSource (slot) };
        for (int target = 1; target <= numTargets; ++target)
            rows.insert (rows.end(), { &quarlow::params::modTargetDest (slot, target), &quarlow::params::modTargetDepth (slot, target) });
        for (const auto* row : rows)
            if (quarlow::test::plainValue (p, row->id) != row->defaultValue)
                quarlow::test::setPlain (p, row->id, row->defaultValue);
    }
}

std::vector<float> soundOf (const QuarlowAudioProcessor& p)
{
    std::vector<float> values;
    for (const auto* raw : p.getRawParameterValues())
        values.push_back (raw != nullptr ? raw->load() : 0.0f);
    return values;
}

// Every knob and scrub field of the editor, on the fresh sound (velocity to amp in slot 1, the
// other targets "OFF"): a control whose parameter no route moves offers no modulation, shows
// none and writes none; one that is a destination writes only whole routes to itself.
TEST (ModulationMenus, NoControlTreatsOffAsItsDestination)
{
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    const auto controls = controlsOf (editor);
    ASSERT_GT (controls.size(), 30u);

    int destinations = 0;
    juce::StringArray others;
    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.parameterId + " (" + c.component->getTitle() + ")");
        ASSERT_TRUE (c.parameterId.isNotEmpty());
        freshMatrix (processor);
        refreshModulationIndicators (processor, editor.getControlRegistry());
        const int destination = quarlow::dsp::destinationIndexForParameterId (c.parameterId);
        const auto menu = entriesOf (c.menu->buildContextMenu());
        const bool offers = menu.texts.contains ("Modulate from");

        if (! isRouteDestination (destination))
        {
            others.add (c.parameterId);
            EXPECT_FALSE (offers);
            EXPECT_FALSE (menu.texts.contains ("Remove modulation"));
            EXPECT_FALSE (menu.texts.contains ("Reveal in matrix"));
            EXPECT_TRUE (menu.texts.contains ("Reset to default")); // the value's own items stay
            if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (c.component))
            {
                EXPECT_FALSE (knob->isModulated());
                EXPECT_FALSE (knob->getTooltip().contains ("Modulating"));
            }
            EXPECT_FALSE (c.dropTarget->isInterestedInDragSource (quarlow::test::dropPayload ("lfo1")));

            // A stale menu's modulation results change nothing of the sound.
            const auto before = soundOf (processor);
            for (const int result : { 101, 105, 116, 8, 300 })
                c.menu->handleContextMenuResult (result);
            EXPECT_TRUE (soundOf (processor) == before);
            continue;
        }

        if (! offers)
            continue; // bound to a destination's parameter without being wired (a macro's own knob)
        ++destinations;
        ASSERT_EQ (menu.sourceItems.size(), 16u);
        // Velocity (whose slot the fresh sound uses), new slots until the matrix is full, and
        // sources that find it full.
        for (const int source : { 1, 2, 5, 6, 7, 8, 3, 4, 9, 16 })
        {
            c.menu->handleContextMenuResult (menu.sourceItems[(size_t) source - 1]);
            EXPECT_EQ (routesToOff (processor), 0) << "from source " << source;
            EXPECT_EQ (quarlow::test::partialRouteRows (processor), 0) << "from source " << source;
            if (source <= 8) // velocity's slot takes velocity; the seven others one source each
            {
                EXPECT_GT (findRouteSlot (processor, source, destination), 0) << "from source " << source;
            }
        }
        c.menu->handleContextMenuResult (8); // Remove modulation
        EXPECT_EQ (findSlotForDestination (processor, destination), 0);
        EXPECT_EQ (routesToOff (processor), 0);
    }
    EXPECT_GT (destinations, 20);
    // The drive card's mix is no destination, yet its card wires it like the others.
    EXPECT_TRUE (others.contains ("driveMix")) << others.joinIntoString (" ");
}

// The route operations themselves never take "OFF" (or a destination past the list) as a route's
// end, whoever asks: a control wired with one gets no hooks from the matrix.
TEST (ModulationMenus, OffIsNoDestinationOfAnyRouteOperation)
{
    QuarlowAudioProcessor processor; // velocity to amp in slot 1, targets 2 to 8 "OFF"
    const auto before = soundOf (processor);
    for (const int destination : { 0, -1, static_cast<int> (quarlow::dsp::numModDestinations) })
    {
        SCOPED_TRACE (destination);
        EXPECT_FALSE (isRouteDestination (destination));
        EXPECT_EQ (findSlotForDestination (processor, destination), 0);
        EXPECT_EQ (findTargetInSlot (processor, 1, destination), 0);
        EXPECT_EQ (findRouteSlot (processor, 1, destination), 0);
        EXPECT_FALSE (assignRoute (processor, 5, destination));
        EXPECT_FALSE (assignRoute (processor, 1, destination));
        EXPECT_TRUE (describeModulation (processor, destination).isEmpty());
        EXPECT_TRUE (sourceDots (processor, destination).empty());
        EXPECT_TRUE (modulationOverlays (processor, destination).empty());
        EXPECT_EQ (routeDepthParameter (processor, destination), nullptr);
        EXPECT_EQ (modulationColour (processor, destination), juce::Colours::transparentBlack);
        removeRoutesTo (processor, destination);
        EXPECT_TRUE (soundOf (processor) == before);
    }
    EXPECT_FALSE (assignRoute (processor, 0, quarlow::dsp::destCutoff));
    EXPECT_TRUE (soundOf (processor) == before);
}
} // namespace
