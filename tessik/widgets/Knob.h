#pragma once

#include "FrameTimer.h"
#include "InlineValueEditorSlot.h"
#include "KnobDetents.h"
#include "KnobGeometry.h"
#include "SliderParameterBinding.h"
#include "ValueControlMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessik::widgets
{
// The rotary value control: a themed dial with a value arc, a caption and a value line, detents,
// typed entry on the value line, and the hooks through which the editor makes it a modulation
// destination (context menu, source drops, depth drags, routing mode) and a MIDI-learn target.
// Every write that is not a drag (reset, typed value, paste, arrow keys) is one host gesture.
// Message thread only.
class Knob : public juce::Slider, public ValueControlMenu, public juce::DragAndDropTarget, public FrameTimer
{
public:
    using Detent = knob_detents::Detent;
    using Geometry = knob_geometry::Geometry;

    // One route that reaches the knob's destination; the knob reads depth and kind only.
    struct ModulationOverlay
    {
        juce::Colour colour;
        float depth = 0.0f; // -1..1
        float value = 0.0f; // not read by the knob
        int kind = 0;       // 0 matrix route, 1 macro assignment
    };

    struct SourceDot
    {
        int source = 0;
        juce::Colour colour;
    };

    using DepthGetter = std::function<float()>;
    using DepthSetter = std::function<void (float)>;

    // Size 0 to 3 (any other value is 1); a bipolar arc starts at the top.
    Knob (int size, bool bipolar, bool modulated);
    ~Knob() override;

    // Binds the control to the parameter, replacing any earlier binding; an id that names no
    // parameter of the tree leaves the control as it is. Typed text is then read in the unit the
    // parameter holds its values in.
    void attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    const juce::String& getParameterId() const noexcept { return boundParameterId; }

    void setLabel (juce::String caption);
    const juce::String& getLabel() const noexcept { return caption; }
    void setCompact (bool shouldBeCompact);
    // An empty function restores the two-decimal default.
    void setValueFormatter (std::function<juce::String (double)> formatter);
    juce::String formatValue (double value) const { return valueFormatter (value); }
    void setDetents (std::vector<Detent> newDetents);
    const std::vector<Detent>& getDetents() const noexcept { return detents; }
    void setTooltip (const juce::String& newTooltip) override;
    // Composed when asked: the routes it names are those of this moment, whatever changed them.
    juce::String getTooltip() override;

    static Geometry geometryFor (int size) { return knob_geometry::forSize (size); }
    static Geometry scaledGeometry (int size, float d) { return knob_geometry::scaled (size, d); }
    // The source number of a drag description (keys "velocity" to "macro4", or an int var).
    static int sourceFromDescription (const juce::var& description);

    // Modulation and MIDI learn.
    void setModulated (bool shouldBeModulated);
    bool isModulated() const noexcept { return modulated; }
    void setModulationPosition (double position);
    double getModulationPosition() const noexcept { return modulationPosition; }
    void flash();
    bool isFlashing() const noexcept { return flashing; }
    void setSourceHighlight (bool on, juce::Colour colour);
    bool isSourceHighlighted() const noexcept { return sourceHighlightOn; }
    void setAcceptsModulationDrops (bool accepts);
    bool isDropHovering() const noexcept { return dropHover; }
    void setMidiLearnActive (bool active);
    float getPulsePhase() const noexcept { return pulsePhase; }

    void setModulationInfoCallbacks (std::function<juce::String()> describe, std::function<void()> remove);
    void setDepthCallbacks (DepthGetter getter, std::function<void()> begin, DepthSetter setter, std::function<void()> end);
    void setModulationOverlayProvider (std::function<std::vector<ModulationOverlay>()> provider);
    void setSourceDotProvider (std::function<std::vector<SourceDot>()> provider);
    // The source dots it draws now: none unless it is modulated.
    std::vector<SourceDot> getSourceDots() const { return modulated && sourceDotProvider ? sourceDotProvider() : std::vector<SourceDot>(); }
    void setOnSourceDropped (std::function<bool (int)> callback);
    void setContextMenuExtension (std::function<void (juce::PopupMenu&)> extension);
    void setRoutingMode (int source, juce::Colour colour, DepthGetter getter, std::function<void()> begin, DepthSetter setter,
                         std::function<void()> end);
    void clearRoutingMode();
    bool isInRoutingMode() const noexcept { return routingMode; }
    bool isDepthDragging() const noexcept { return depthDragging; }

    // The last painted value line (empty before the first paint and while disabled).
    juce::Rectangle<int> getValueTextBounds() const noexcept { return valueTextBounds; }
    juce::TextEditor* getInlineEditor() const noexcept { return inlineEditor.get(); }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    // Inside a scrolling panel the wheel scrolls it; the knob takes it there only with Ctrl.
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void timerCallback() override;

    bool isBipolar() const noexcept { return bipolar; }

protected:
    int getKnobSize() const noexcept { return size; }
    bool isCompact() const noexcept { return compact; }

private:
    // The context menu's share (KnobMenu.cpp).
    bool isValueDragRunning() const noexcept override { return valueDragging; }
    std::optional<double> valueFromPastedText (const juce::String& text) const override;
    void openTypedEntry() override { beginInlineEdit(); }
    void extendContextMenu (juce::PopupMenu& menu) override;
    void sourceChosenFromMenu() override { markModulated (true); }
    void modulationRemovedFromMenu() override { markModulated (false); }

    void updateTooltip();
    juce::String composeTooltip();
    void beginInlineEdit();
    void commitTypedText (int ticket, const juce::String& typed, const juce::String& shown);
    void markModulated (bool shouldBeModulated);
    void startFlash();
    void beginDepthDrag (const juce::MouseEvent& e);
    void endDepthDrag();
    bool pressIsOnRing (juce::Point<float> position) const;
    juce::Colour modulationColour() const;

    // Painting steps.
    void paintModulation (juce::Graphics& g, juce::Point<float> centre, const Geometry& geo, float valueAngle, double proportion);
    void paintCaption (juce::Graphics& g, juce::Rectangle<int> row, int style);

    const int size;
    const bool bipolar;
    bool modulated;
    bool fine = false;
    bool compact = false;
    bool acceptsDrops = false;
    bool dropHover = false;
    bool sourceHighlightOn = false;
    juce::Colour sourceHighlightColour { juce::Colours::transparentBlack };
    bool depthDragging = false;
    bool depthDragIsRouting = false;
    bool flashing = false;
    juce::uint32 flashEnd = 0;
    float pulsePhase = 0.0f;
    float depthAtPress = 0.0f;
    int pressY = 0;
    double modulationPosition = 0.0;
    std::vector<Detent> detents;
    juce::String caption;
    juce::String baseTooltip;
    std::function<juce::String (double)> valueFormatter;

    std::function<bool (int)> onSourceDropped;
    std::function<void (juce::PopupMenu&)> menuExtension;

    std::unique_ptr<SliderParameterBinding> attachment;
    juce::String boundParameterId;
    const juce::RangedAudioParameter* boundParameter = nullptr; // reads typed text
    InlineValueEditorSlot inlineEditor;
    juce::Rectangle<int> valueTextBounds;

    std::function<std::vector<ModulationOverlay>()> overlayProvider;
    std::function<std::vector<SourceDot>()> sourceDotProvider;

    bool routingMode = false;
    juce::Colour routingColour { juce::Colours::transparentBlack };
    DepthGetter routingGetter;
    std::function<void()> routingBegin;
    DepthSetter routingSetter;
    std::function<void()> routingEnd;

    // The value drag: proportion and point it is measured from (moved when Shift changes), and
    // the proportion before detents.
    bool valueDragging = false;
    bool pressing = false; // inside the framework's press, which runs one drag step of its own
    double dragAnchorProportion = 0.0;
    juce::Point<float> dragAnchor;
    juce::Point<float> dragLastPoint;
    double dragRawProportion = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace tessik::widgets
