/*
 * Builds the drive panel: three text cells that choose "driveMode", a transfer-curve thumbnail,
 * and chips bound to "driveEnabled" and "drive", all sharing one parameter state. Clicking a cell
 * writes the mode through selectMode. A ParameterWatch on "driveMode" calls refreshModeCells, so
 * the lit cell follows the parameter whatever changed it. resized lays the row out from the left
 * for the title and cells, then from the right for the amount and on chips. The thumbnail gets the
 * width that is left between them.
 */
#include "ui/widgets/DriveCard.h"

#include "ui/widgets/ChoiceCells.h"
#include "ui/widgets/PanelFrame.h"

namespace vantles::ui::widgets
{
namespace
{
    // The mode parameter ID, shared by the watch, selectMode and refreshModeCells so all three
    // address the same parameter.
    const juce::String modeId ("driveMode");

    constexpr int titleWidth = 56;
    constexpr int cellHeight = 32;
    constexpr int cellGap = 4;
    constexpr int amountChipWidth = 80;
    constexpr int enabledChipWidth = 52;
    constexpr int chipHeight = 20;
    constexpr int thumbnailHeight = 36;
    constexpr int gap = 8;
} // namespace

DriveCard::DriveCard (juce::AudioProcessorValueTreeState& state)
    : apvts (state)
    , radioGroupId (choiceCells::nextRadioGroupId<DriveCard>())
{
    // radioGroupId is initialised before the body runs, so it is ready here for the three cells to
    // share.
    choiceCells::buildTextCells (*this, modeCells, { "SOFT", "DIODE", "FOLD" }, radioGroupId,
                                 [this] (int index) { selectMode (index); });

    thumbnail = std::make_unique<DriveThumbnail> (apvts);
    enabledChip = std::make_unique<ValueChip> (apvts, "driveEnabled", "ON");
    amountChip = std::make_unique<ValueChip> (apvts, "drive", "AMOUNT");
    addAndMakeVisible (*thumbnail);
    addAndMakeVisible (*enabledChip);
    addAndMakeVisible (*amountChip);

    // With no "driveMode" parameter there is no watch, and the cells are set only once, by the
    // refresh below.
    if (auto* mode = apvts.getParameter (modeId))
        modeWatch = std::make_unique<ParameterWatch> (*mode, [this] { refreshModeCells(); });

    // Lights the current mode's cell straight away rather than waiting for a parameter change to
    // reach the watch.
    refreshModeCells();
}

DriveCard::~DriveCard() = default;

void DriveCard::selectMode (int index)
{
    choiceCells::select (apvts, modeId, index);
}

void DriveCard::refreshModeCells()
{
    choiceCells::refresh (modeCells, choiceCells::currentIndex (apvts, modeId));
}

void DriveCard::paint (juce::Graphics& g)
{
    panelFrame::paintFrame (g, getLocalBounds());

    const auto content = panelFrame::contentArea (getLocalBounds());
    // The title is limited to titleWidth, the same column resized reserves on the left, so it does
    // not run into the cells; a narrower content area uses its full width.
    panelFrame::paintTitle (g, 2, "DRIVE", content.withWidth (juce::jmin (titleWidth, content.getWidth())));
}

void DriveCard::resized()
{
    auto row = panelFrame::contentArea (getLocalBounds());

    // Skips the title column that paint fills, plus a gap before the first cell.
    row.removeFromLeft (titleWidth);
    row.removeFromLeft (gap);

    choiceCells::layOutTextCells (modeCells, row, cellGap, cellHeight);

    row.removeFromLeft (16);

    // Chips are taken from the right end, amount outermost and then the on chip, each centred
    // vertically at chipHeight inside its slice.
    amountChip->setBounds (panelFrame::centredIn (row.removeFromRight (amountChipWidth), amountChipWidth, chipHeight));
    row.removeFromRight (gap);
    enabledChip->setBounds (
        panelFrame::centredIn (row.removeFromRight (enabledChipWidth), enabledChipWidth, chipHeight));
    row.removeFromRight (gap);

    // The thumbnail fills whatever width remains between the cells and the chips, at a fixed
    // height centred in the row.
    thumbnail->setBounds (panelFrame::centredIn (row, row.getWidth(), thumbnailHeight));
}
} // namespace vantles::ui::widgets
