/*
 * Draws one modulation slot as a card and lays its children out in fixed-width columns from left
 * to right; each setter stores what the owner shows and repaints. A left press inside the stored
 * amount column opens a gesture: mouseDown records the start x and amount, mouseDrag turns the
 * distance moved into a new amount, and mouseUp closes it, each step reported through its
 * callback. An empty row hides its source and amount and has neither the dot nor the gesture.
 */
#include "ui/widgets/RoutingRow.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int padding = 12;
    constexpr int numberColumnWidth = 24;
    constexpr int dotColumnWidth = 12;
    constexpr int sourceWidth = 140;
    constexpr int destinationWidth = 160;
    constexpr int amountColumnWidth = 220;
    constexpr int barHeight = 15;
    constexpr int cellWidth = 40;
    constexpr int clearWidth = 32;
    constexpr int gap = 8;
    constexpr float dotSize = 6.0f;
} // namespace

RoutingRow::RoutingRow()
{
    // The bar draws its track this wide, and mouseDrag uses the same width to turn pixels into
    // amount.
    amountBar.setTrackWidth (amountTrackWidth);
    // The row takes the presses on the bar: the bar only shows the amount.
    amountBar.setInterceptsMouseClicks (false, false);

    linCell = std::make_unique<SegCell> ("LIN");
    linCell->setRadioGroupId (curveRadioGroup);
    linCell->setToggleState (true, juce::dontSendNotification);
    expCell = std::make_unique<SegCell> ("EXP");
    expCell->setRadioGroupId (curveRadioGroup);

    clearButton.setButtonText (juce::String::fromUTF8 ("\xe2\x9c\x95"));
    clearButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onClear); };

    for (auto* child : std::initializer_list<juce::Component*> { &sourceButton, &destinationBox, &amountBar,
                                                                 linCell.get(), expCell.get(), &clearButton })
        addAndMakeVisible (child);

    // Sized last, after every child exists, since the resize lays out linCell and expCell through
    // their pointers.
    setSize (680, 60);
}

RoutingRow::~RoutingRow() = default;

void RoutingRow::setSlotNumber (int number)
{
    slotNumber = number;
    repaint();
}

void RoutingRow::setActive (bool isActive)
{
    active = isActive;
    repaint();
}

void RoutingRow::setSourceText (const juce::String& text)
{
    sourceButton.setButtonText (text);
    repaint();
}

void RoutingRow::setAmount (float newAmount)
{
    // 1.3 is stored and shown as 1.0; getAmount and onAmountDragged see the clamped value.
    amount = juce::jlimit (-1.0f, 1.0f, newAmount);
    amountBar.setValue (amount);
    repaint();
}

void RoutingRow::setEmpty (bool isEmpty)
{
    empty = isEmpty;
    sourceButton.setVisible (! empty);
    amountBar.setVisible (! empty);

    // Only entering the empty state writes the destination text, without notifying the box's
    // listeners; leaving it keeps "--" in place until the owner sets the box.
    if (empty)
        destinationBox.setText (emptyDestinationText, juce::dontSendNotification);

    repaint();
}

void RoutingRow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto width = getWidth();
    const auto height = getHeight();

    g.setColour (palette::card);
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (palette::textMuted);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, 1.0f);

    const auto numberWidth = juce::jmin (numberColumnWidth, width - 2 * padding);
    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.setColour (palette::text);
    g.drawText (juce::String::formatted ("%02d", slotNumber),
                juce::Rectangle<int> (padding, padding, numberWidth, height - 2 * padding),
                juce::Justification::centredLeft, true);

    if (empty)
        return;

    const auto rest = (float) (width - 2 * padding - numberWidth);
    // Centres the dot in its column: at 680 x 60, x is 12 + 24 + (12 - 6) / 2 = 39 and y is 12 +
    // (36 - 6) / 2 = 27.
    const auto x = (float) (padding + numberWidth) + (juce::jmin ((float) dotColumnWidth, rest) - dotSize) / 2.0f;
    const auto y = (float) padding + ((float) (height - 2 * padding) - dotSize) / 2.0f;
    g.setColour (palette::modulation);
    g.fillEllipse (x, y, dotSize, dotSize);
}

void RoutingRow::resized()
{
    auto inner = getLocalBounds().reduced (padding);

    inner.removeFromLeft (numberColumnWidth);
    inner.removeFromLeft (dotColumnWidth);
    sourceButton.setBounds (inner.removeFromLeft (sourceWidth));
    inner.removeFromLeft (gap);
    destinationBox.setBounds (inner.removeFromLeft (destinationWidth));
    inner.removeFromLeft (gap);
    // Kept for mouseDown's hit test, which spans the whole column, not just the 15-high bar.
    amountColumn = inner.removeFromLeft (amountColumnWidth);
    amountBar.setBounds (amountColumn.withSizeKeepingCentre (amountColumn.getWidth(), barHeight));
    inner.removeFromLeft (gap);
    linCell->setBounds (inner.removeFromLeft (cellWidth));
    expCell->setBounds (inner.removeFromLeft (cellWidth));
    inner.removeFromLeft (gap);
    clearButton.setBounds (inner.removeFromLeft (clearWidth));
}

void RoutingRow::mouseDown (const juce::MouseEvent& event)
{
    // Right-clicks, presses outside the column and presses on an empty slot open no gesture, so
    // the drags and the release that follow are ignored too.
    if (empty || ! event.mods.isLeftButtonDown() || ! amountColumn.contains (event.getPosition()))
        return;

    // The column is wider than the track, so the amount moves with the drag from where it was, never to the press.
    amountDragActive = true;
    amountDragStartX = event.position.x;
    amountDragStartAmount = amount;
    juce::NullCheckedInvocation::invoke (onAmountDragStarted);
}

void RoutingRow::mouseDrag (const juce::MouseEvent& event)
{
    if (! amountDragActive)
        return;

    // Half the track spans half the range, as the bar draws it.
    const auto halfTrack = (float) juce::jmax (1, juce::jmin (amountBar.getWidth(), amountTrackWidth)) / 2.0f;
    setAmount (amountDragStartAmount + (event.position.x - amountDragStartX) / halfTrack);
    juce::NullCheckedInvocation::invoke (onAmountDragged, amount);
}

void RoutingRow::mouseUp (const juce::MouseEvent&)
{
    if (! amountDragActive)
        return;

    amountDragActive = false;
    juce::NullCheckedInvocation::invoke (onAmountDragEnded);
}
} // namespace vantles::ui::widgets
