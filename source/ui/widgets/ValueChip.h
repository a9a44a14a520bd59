#pragma once

#include "ui/ParameterWatch.h"
#include "ui/widgets/RoutingWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vantles::ui::widgets
{
struct WidgetInspector;

/** A compact readout of one parameter ("LVL -6.0 dB") that also edits it: vertical drag, wheel, a click on an on/off
    parameter, a double-click for typed entry, and a dropped modulation source routes that source to the parameter.
    Unbound, it shows a fixed text. */
class ValueChip : public juce::Component, public juce::DragAndDropTarget
{
public:
    /** An unbound chip that shows the text given to setText. */
    ValueChip();

    /** A chip bound to the parameter with this identifier, with a short caption before the value. */
    ValueChip (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::String& label);

    ~ValueChip() override;

    /** The text shown while no parameter is bound. */
    void setText (const juce::String& newText);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void bindParameter (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& newParamId,
                        const juce::String& newLabel);
    juce::String valueText() const;
    static juce::String formatValue (const juce::String& paramId, double value);
    double plainValue() const;
    void showSource (int sourceIndex);
    juce::Rectangle<int> editorBounds() const;
    void beginInlineEdit();
    void commitInlineEdit();
    void cancelInlineEdit();

    juce::String label;
    juce::String text;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::String paramId;
    juce::RangedAudioParameter* param = nullptr;
    // Repaint requests from any thread, delivered on the message thread.
    std::vector<std::unique_ptr<ParameterWatch>> watches;
    juce::StringArray listenedIds;
    std::unique_ptr<juce::TextEditor> editor;
    bool dragging = false;
    bool dropHover = false;
    int dragStartY = 0;
    double dragStartValue = 0.0;
    // The source routed to the chip's parameter, wherever the routing was made; empty when none is.
    std::unique_ptr<matrix::RoutingWatch> routingWatch;
    juce::String sourceId;
    juce::Colour sourceBarColour{juce::Colours::transparentBlack};

    // Lets the tests read what the control shows.
    friend struct WidgetInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueChip)
};
} // namespace vantles::ui::widgets
