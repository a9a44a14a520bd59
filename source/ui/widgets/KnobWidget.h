#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantles::ui::matrix
{
class RoutingWatch;
}

namespace vantles::ui::widgets
{
/** The editor's rotary control. A slider that draws its own dial and adds a modulation ring showing and editing the
    amount of the routing to its parameter, a drop target for modulation sources, a MIDI-learn pulse and a context
    menu. It knows no parameter itself: an attachment binds its value and wireKnob installs the callbacks; every
    modulation, learn and reveal feature exists only while its callback is set. */
class KnobWidget : public juce::Slider, public juce::DragAndDropTarget
{
public:
    /** Size kind 0 (52 x 85), 1 (56 x 89, also for unknown kinds), 2 (64 x 97) or 3 (96 x 138); a bipolar knob's arc
        grows from 12 o'clock; a modulated one shows its ring. */
    KnobWidget (int sizeKind, bool bipolar, bool modulated);
    ~KnobWidget() override;

    void setLabel (juce::String newLabel);
    /** An empty function restores the default two-decimal text. */
    void setValueFormatter (std::function<juce::String (double)> formatter);
    void hideText();
    void setModulated (bool shouldBeModulated);
    /** Starts or stops the learn pulse. */
    void setLearning (bool shouldBeLearning);
    void enableSourceDrops();
    /** Called with a source index 1 to 7 on a drop; returns true when the routing now exists. */
    void setSourceDropHandler (std::function<bool (int)> handler);
    /** The "Modulate from" submenu's entries and the handler called with the chosen entry's source index. */
    void setModulateFrom (juce::StringArray items, std::function<bool (int)> handler);
    void setModulationInfo (std::function<juce::String()> description, std::function<void()> onRemove);
    void setModulationEditing (std::function<float()> amount, std::function<void()> gestureBegin,
                               std::function<void (float)> amountChanged, std::function<void()> gestureEnd);
    void setMidiLearnHandler (std::function<void()> handler);
    /** Asked on every pulse whether the learn still waits for a controller; the pulse stops once it does not. */
    void setLearnPendingQuery (std::function<bool()> query);
    void setRevealHandler (std::function<void()> handler);
    /** Keeps the ring in step with the matrix: the knob owns the watch, which reports its destination's routing
        whenever that changes. */
    void followModulation (std::unique_ptr<matrix::RoutingWatch> watch);

    bool isModulated() const noexcept { return modulated; }
    bool isLearning() const noexcept { return learning; }

    /** Menu item ids: the "Modulate from" entries are firstModulateFromItem + entry index. */
    enum MenuItem
    {
        midiLearnItem = 2,
        resetItem = 3,
        copyItem = 4,
        pasteItem = 5,
        revealItem = 6,
        removeModulationItem = 7,
        firstModulateFromItem = 101
    };

    /** The context menu as it stands now. */
    juce::PopupMenu createContextMenu();
    /** Carries out a chosen menu item; 0 (dismissed) and unknown ids do nothing. */
    void handleMenuResult (int result);
    /** The function the open menu reports to: it does nothing once this knob is gone. */
    std::function<void (int)> menuResultCallback();

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** The value with two decimal places. */
    static juce::String defaultValueText (double value);

private:
    class PulseTimer : public juce::Timer
    {
    public:
        explicit PulseTimer (KnobWidget& knobToPulse)
            : knob (knobToPulse)
        {
        }
        void timerCallback() override;

    private:
        KnobWidget& knob;
    };

    struct Geometry;
    Geometry geometry() const;
    void showContextMenu();
    void setValueAsOneGesture (double newValue);
    void useAbsoluteDragOnly (const juce::MouseEvent& event);
    void paintModulation (juce::Graphics& g, const Geometry& geo);
    void paintDial (juce::Graphics& g, const Geometry& geo);
    void paintText (juce::Graphics& g, const Geometry& geo);

    int sizeKind;
    bool bipolar;
    bool modulated;
    bool hovered = false;
    bool pressed = false;
    bool ringDragActive = false;
    bool learning = false;
    bool textVisible = true;
    bool sourceDropsEnabled = false;
    bool sourceDragOver = false;
    float learnPulsePhase = 0.0f;
    float ringDragStartAmount = 0.0f;
    int ringDragStartY = 0;
    // Where on the ring the marker sits, as a proportion of the sweep; nothing moves it yet.
    double modulationMarker = 0.0;
    juce::String label;
    std::function<juce::String (double)> valueFormatter{defaultValueText};
    std::function<bool (int)> onSourceDropped;
    juce::StringArray modulateFromItems;
    std::function<bool (int)> onModulateFrom;
    std::function<juce::String()> modulationDescription;
    std::function<void()> onRemoveModulation;
    std::function<float()> modulationAmount;
    std::function<void()> onModulationGestureBegin;
    std::function<void (float)> onModulationAmountChanged;
    std::function<void()> onModulationGestureEnd;
    std::function<void()> onMidiLearn;
    std::function<bool()> learnPending;
    std::function<void()> onRevealInMatrix;
    PulseTimer pulseTimer{*this};
    std::unique_ptr<matrix::RoutingWatch> modulationWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobWidget)
};
} // namespace vantles::ui::widgets
