#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace vantles::ui::widgets
{
/** A draggable modulation source: dragging it onto a knob or value chip routes the source there, and a click (or
    Return or space) opens a menu of destinations to route it to. Drags start in the nearest parent that is a
    juce::DragAndDropContainer (the editor). */
class SourceChip : public juce::Component
{
public:
    /** A chip for a source identifier ("velocity" ... "dcw2Env") with its caption; 156 x 44. */
    SourceChip (juce::String sourceId, juce::String label);
    ~SourceChip() override;

    /** The parameter state the assign menu writes to; without one the chip opens no menu. */
    void setState (juce::AudioProcessorValueTreeState* newState);

    /** Opens the assign menu at the chip, when a state is set. */
    void showAssignMenu();

    /** The "Assign <label>" menu: its header and one item per entry of assignTargets. */
    juce::PopupMenu createAssignMenu() const;
    /** Routes the chip's source to the destination of the chosen item; 0 (dismissed) and unknown ids do nothing. */
    void handleAssignMenuResult (int result);
    /** The function the open menu reports to: it does nothing once this chip is gone. */
    std::function<void (int)> assignMenuResultCallback();

    /** What a drag of this chip carries: its source identifier as a string. */
    juce::var dragDescription() const { return sourceId; }

    const juce::String& getSourceId() const noexcept { return sourceId; }
    const juce::String& getLabel() const noexcept { return label; }
    juce::Colour getColour() const noexcept { return colour; }

    /** One entry of the assign menu: item id, modulation destination index, item text. */
    struct AssignTarget
    {
        int id;
        int destination;
        const char* text;
    };

    static constexpr std::array<AssignTarget, 14> assignTargets { {
        { 101, 4, "OSC 1 DCW" },
        { 102, 5, "OSC 2 DCW" },
        { 103, 10, "OSC 2 detune" },
        { 104, 8, "OSC 1 level" },
        { 105, 9, "OSC 2 level" },
        { 106, 1, "Filter cutoff" },
        { 107, 14, "Filter resonance" },
        { 108, 15, "Filter envelope" },
        { 109, 2, "Drive" },
        { 110, 6, "Sub level" },
        { 111, 20, "Noise level" },
        { 112, 17, "LFO 1 rate" },
        { 113, 18, "LFO 1 depth" },
        { 114, 19, "Output" },
    } };

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    juce::String sourceId;
    juce::String label;
    juce::Colour colour;
    juce::AudioProcessorValueTreeState* state = nullptr;
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceChip)
};
} // namespace vantles::ui::widgets
