/*
 * Shows each matrix slot as a RoutingRow and writes user edits straight to the slot parameters
 * through the vantles::ui::matrix helpers. Each slot is built, wired and refreshed in that order.
 * buildSlot creates the row and its callbacks, wireSlot binds the destination box and watches the
 * slot's four parameters, and refreshSlot copies the current parameter values into the row. Every
 * watch calls refreshSlot, so the rows follow parameter changes while the component stores no
 * routing itself.
 */
#include "ui/widgets/MatrixSlideOut.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/ChoiceCells.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/ParameterValues.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int margin = 16;
    constexpr int headerHeight = 28;
    constexpr int rowHeight = 60;
    constexpr int gap = 8;
} // namespace

MatrixSlideOut::MatrixSlideOut (VantlesAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    title.setText ("MODULATION MATRIX", juce::dontSendNotification);
    title.setFont (fonts::makeFont (fonts::spec (2)));
    title.setColour (juce::Label::textColourId, palette::text);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);

    closeButton.setButtonText (juce::String::fromUTF8 ("\xe2\x9c\x95"));
    closeButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onClose); };
    addAndMakeVisible (closeButton);

    // Order matters: wireSlot attaches to the row that buildSlot made, and refreshSlot reads that
    // row.
    for (auto i = 0; i < matrix::numSlots; ++i)
    {
        buildSlot (i);
        wireSlot (i);
        refreshSlot (i);
    }
}

MatrixSlideOut::~MatrixSlideOut() = default;

void MatrixSlideOut::buildSlot (int slotIndex)
{
    auto& state = processor.apvts;
    // Rows are indexed from 0, but the matrix helpers number slots from 1.
    const auto slot = slotIndex + 1;
    auto row = std::make_unique<RoutingRow>();
    row->setSlotNumber (slot);

    row->sourceButton.onClick = [this, slot] { showSourceMenu (slot); };

    auto& box = row->destinationBox;
    box.clear (juce::dontSendNotification);

    // Item ids are choice index + 1 because a ComboBox treats id 0 as no selection. Empty choice
    // names get no item but still use up their id, so ids stay aligned with indices.
    if (auto* destination =
            dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (matrix::destinationParameterId (slot))))
        for (auto k = 0; k < destination->choices.size(); ++k)
            if (destination->choices[k].isNotEmpty())
                box.addItem (destination->choices[k], k + 1);

    // These callbacks capture the parameter state by reference, so the processor must outlive the
    // rows.
    row->linCell->onClick = [&state, slot] { choiceCells::select (state, matrix::curveParameterId (slot), 0); };
    row->expCell->onClick = [&state, slot] { choiceCells::select (state, matrix::curveParameterId (slot), 1); };
    row->onClear = [&state, slot] { matrix::clearSlot (state, slot); };

    // The three amount callbacks frame one host gesture per drag. Each looks the parameter up
    // again and does nothing when the slot has none.
    row->onAmountDragStarted = [&state, slot]
    {
        if (auto* amount = matrix::amountParameter (state, slot))
            amount->beginChangeGesture();
    };
    row->onAmountDragged = [&state, slot] (float value)
    {
        if (auto* amount = matrix::amountParameter (state, slot))
            amount->setValueNotifyingHost (parameterValues::normalisedValue (*amount, value));
    };
    row->onAmountDragEnded = [&state, slot]
    {
        if (auto* amount = matrix::amountParameter (state, slot))
            amount->endChangeGesture();
    };

    addAndMakeVisible (*row);
    rows[(size_t) slotIndex] = std::move (row);
}

MatrixSlideOut::Watch MatrixSlideOut::watchSlotParameter (const juce::String& paramId, int slotIndex)
{
    if (auto* parameter = processor.apvts.getParameter (paramId))
        return std::make_unique<ParameterWatch> (*parameter, [this, slotIndex] { refreshSlot (slotIndex); });

    return {};
}

void MatrixSlideOut::wireSlot (int slotIndex)
{
    const auto slot = slotIndex + 1;
    const auto i = (size_t) slotIndex;
    const auto destinationId = matrix::destinationParameterId (slot);

    if (processor.apvts.getParameter (destinationId) != nullptr)
    {
        // rows is declared before these arrays, so the attachments and watches are destroyed
        // before the rows and boxes they refer to.
        destinationAttachments[i] =
            std::make_unique<ComboBoxAttachment> (processor.apvts, destinationId, rows[i]->destinationBox);
        destinationListeners[i] = watchSlotParameter (destinationId, slotIndex);
    }

    // A missing parameter yields an empty watch, so that parameter never triggers a refresh of the
    // slot.
    amountListeners[i] = watchSlotParameter (matrix::amountParameterId (slot), slotIndex);
    sourceListeners[i] = watchSlotParameter (matrix::sourceParameterId (slot), slotIndex);
    curveListeners[i] = watchSlotParameter (matrix::curveParameterId (slot), slotIndex);
}

void MatrixSlideOut::refreshSlot (int slotIndex)
{
    auto& state = processor.apvts;
    auto& row = *rows[(size_t) slotIndex];
    const auto slot = slotIndex + 1;

    // An absent source parameter reads -1 and is treated as off. The label index is capped at 7.
    const auto source = juce::jmax (0, matrix::choiceIndex (state, matrix::sourceParameterId (slot)));
    row.setSourceText (matrix::shortSourceLabels[juce::jmin (source, 7)]);
    row.setActive (source > 0);
    row.setEmpty (source == 0);

    // A slot that takes a source again shows its destination, even when the destination itself did not change.
    const auto destination = matrix::choiceIndex (state, matrix::destinationParameterId (slot));

    // Without a source the box keeps whatever it showed. dontSendNotification keeps this refresh
    // from firing the box's change notifications.
    if (source > 0 && destination >= 0)
        row.destinationBox.setSelectedId (destination + 1, juce::dontSendNotification);

    // Reads the plain value from the state's raw atomic, or 0 when the slot has no amount
    // parameter.
    const auto* amount = state.getRawParameterValue (matrix::amountParameterId (slot));
    row.setAmount (amount != nullptr ? amount->load() : 0.0f);

    // An absent curve parameter reads -1 and shows as lin.
    const auto curve = juce::jmax (0, matrix::choiceIndex (state, matrix::curveParameterId (slot)));
    row.linCell->setToggleState (curve == 0, juce::dontSendNotification);
    row.expCell->setToggleState (curve == 1, juce::dontSendNotification);

    repaint();
}

juce::PopupMenu MatrixSlideOut::createSourceMenu (int slot)
{
    const auto current = matrix::choiceIndex (processor.apvts, matrix::sourceParameterId (slot));
    juce::PopupMenu menu;

    // Using id = index + 1 leaves 0 for a dismissed menu. An absent source parameter (-1) ticks no
    // item.
    for (auto source = 0; source < matrix::shortSourceLabels.size(); ++source)
        menu.addItem (source + 1, matrix::shortSourceLabels[source], true, source == current);

    return menu;
}

void MatrixSlideOut::handleSourceMenuResult (int slot, int result)
{
    if (result >= 1 && result <= matrix::shortSourceLabels.size())
        matrix::setChoiceIndex (processor.apvts, matrix::sourceParameterId (slot), result - 1);
}

void MatrixSlideOut::showSourceMenu (int slot)
{
    // With no source parameter there is no menu.
    if (matrix::choiceIndex (processor.apvts, matrix::sourceParameterId (slot)) < 0)
        return;

    auto& button = rows[(size_t) (slot - 1)]->sourceButton;
    auto menu = createSourceMenu (slot);
    menu.setLookAndFeel (&button.getLookAndFeel());
    // The menu is asynchronous, and the slide-out may be deleted before it closes; the SafePointer
    // then makes the result a no-op.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button),
                        [slideOut = juce::Component::SafePointer<MatrixSlideOut> (this), slot] (int result)
                        {
                            if (auto* target = slideOut.getComponent())
                                target->handleSourceMenuResult (slot, result);
                        });
}

void MatrixSlideOut::paint (juce::Graphics& g)
{
    panelFrame::paintFrame (g, getLocalBounds());
}

void MatrixSlideOut::resized()
{
    auto area = getLocalBounds().reduced (margin);

    auto header = area.removeFromTop (headerHeight);
    // The close button is a square at the header's right end, and the title takes the rest.
    closeButton.setBounds (header.removeFromRight (headerHeight));
    title.setBounds (header);
    area.removeFromTop (gap);

    // Each row takes 60 px plus an 8 px gap, so all four rows fit in 16 + 28 + 8 + 4 × 60 + 3 × 8
    // + 16 = 332 px of height. Rows past the bottom get zero height.
    for (auto& row : rows)
    {
        row->setBounds (area.removeFromTop (rowHeight));
        area.removeFromTop (gap);
    }
}
} // namespace vantles::ui::widgets
