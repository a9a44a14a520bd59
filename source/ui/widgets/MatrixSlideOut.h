#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/ParameterAttachments.h"
#include "ui/ParameterWatch.h"
#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/RoutingRow.h"

#include <array>
#include <functional>
#include <memory>

namespace vantles::ui::widgets
{
/** The modulation matrix laid over the canvas: one row per slot, each showing and editing the slot's four
    parameters. It keeps no matrix of its own; the rows follow the parameters whichever thread changes them. */
class MatrixSlideOut : public juce::Component
{
public:
    explicit MatrixSlideOut (VantlesAudioProcessor& processorToUse);
    ~MatrixSlideOut() override;

    /** Called by the close button. */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The row of slot index 0 to 3 (slot 1 to 4). */
    RoutingRow& getRow (int slotIndex) const { return *rows[(size_t) slotIndex]; }

    /** The source menu of a slot: "OFF" to "DCW2", the slot's current source ticked; item id = source index + 1. */
    juce::PopupMenu createSourceMenu (int slot);
    /** Writes the source chosen in a slot's source menu; 0 (dismissed) and unknown ids write nothing. */
    void handleSourceMenuResult (int slot, int result);

    juce::Label title;
    juce::TextButton closeButton;

private:
    using Watch = std::unique_ptr<ParameterWatch>;

    void buildSlot (int slotIndex);
    void wireSlot (int slotIndex);
    void refreshSlot (int slotIndex);
    void showSourceMenu (int slot);
    Watch watchSlotParameter (const juce::String& paramId, int slotIndex);

    VantlesAudioProcessor& processor;

    std::array<std::unique_ptr<RoutingRow>, matrix::numSlots> rows;
    std::array<std::unique_ptr<ComboBoxAttachment>, matrix::numSlots> destinationAttachments;
    // Watches, not listeners that post messages: automation changes slots on the audio thread.
    std::array<Watch, matrix::numSlots> sourceListeners, destinationListeners, amountListeners, curveListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixSlideOut)
};
} // namespace vantles::ui::widgets
