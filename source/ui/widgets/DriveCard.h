#pragma once

#include "ui/ParameterWatch.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/SegCell.h"
#include "ui/widgets/ValueChip.h"

#include <array>
#include <memory>

namespace vantles::ui::widgets
{
/** The drive card: the drive mode cells, the transfer curve thumbnail, and the on/off and amount chips. */
class DriveCard : public juce::Component
{
public:
    explicit DriveCard (juce::AudioProcessorValueTreeState& state);
    ~DriveCard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Selects drive mode 0 ("soft"), 1 ("diode") or 2 ("fold"). */
    void selectMode (int index);
    /** Lights the cell of the current mode. */
    void refreshModeCells();

    std::array<std::unique_ptr<SegCell>, 3> modeCells;
    std::unique_ptr<DriveThumbnail> thumbnail;
    std::unique_ptr<ValueChip> enabledChip;
    std::unique_ptr<ValueChip> amountChip;

private:
    juce::AudioProcessorValueTreeState& apvts;
    int radioGroupId;
    std::unique_ptr<ParameterWatch> modeWatch; // the cells follow "driveMode" from any thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveCard)
};
} // namespace vantles::ui::widgets
