#pragma once

#include "ui/widgets/BipolarBar.h"
#include "ui/widgets/SegCell.h"

#include <functional>
#include <memory>

namespace vantles::ui::widgets
{
/** One slot of the modulation matrix as a row: its number, source, destination, amount and curve, with a button that
    empties it. It shows what its owner sets and reports edits through the callbacks; it knows no parameter. */
class RoutingRow : public juce::Component
{
public:
    /** All children made and visible; 680 x 60. */
    RoutingRow();
    ~RoutingRow() override;

    /** Called by the clear button. */
    std::function<void()> onClear;

    /** A press on the amount column begins an edit, each move reports the amount (-1..1) moved from the press's by
        the distance dragged, the release ends it: one gesture per press, and the press itself changes nothing. */
    std::function<void()> onAmountDragStarted;
    std::function<void (float)> onAmountDragged;
    std::function<void()> onAmountDragEnded;

    void setSlotNumber (int number);
    void setActive (bool isActive);
    void setSourceText (const juce::String& text);
    /** Shows the amount, clamped to -1..1. */
    void setAmount (float newAmount);
    /** An empty slot hides its source and amount and shows "--" as its destination. */
    void setEmpty (bool isEmpty);

    int getSlotNumber() const noexcept { return slotNumber; }
    bool isActive() const noexcept { return active; }
    bool isEmpty() const noexcept { return empty; }
    float getAmount() const noexcept { return amount; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** Text of the destination box while the slot is empty. */
    static constexpr const char* emptyDestinationText = "--";

    /** Radio group of the LIN and EXP cells. */
    static constexpr int curveRadioGroup = 1;

    /** Width of the amount bar's track; the rest of the bar holds the percentage. */
    static constexpr int amountTrackWidth = 156;

    // The children, which the owner wires to the slot's parameters.
    juce::TextButton sourceButton;
    juce::ComboBox destinationBox;
    BipolarBar amountBar;
    std::unique_ptr<SegCell> linCell;
    std::unique_ptr<SegCell> expCell;
    juce::TextButton clearButton;

private:
    int slotNumber = 1;
    bool active = false;
    bool empty = true;
    float amount = 0.0f;
    bool amountDragActive = false;
    float amountDragStartX = 0.0f;
    float amountDragStartAmount = 0.0f;
    juce::Rectangle<int> amountColumn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingRow)
};
} // namespace vantles::ui::widgets
