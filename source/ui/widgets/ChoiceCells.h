#pragma once

#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/SegCell.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// A group of cells, one per choice index, that selects and shows one choice parameter.
namespace vantles::ui::widgets::choiceCells
{
/** The next radio group of a panel class: each instance takes its own, counting from 1 per class. */
template <typename Panel> int nextRadioGroupId()
{
    static int lastId = 0;
    return ++lastId;
}

/** The parameter's current index; 0 when the state holds no such choice parameter. */
int currentIndex (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);

/** Writes the index as one gesture; nothing when the parameter is absent or already holds the index. */
void select (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int index);

/** Puts the cell in the radio group, makes a click toggle it and calls onClick with its index. */
void setUp (juce::Button& cell, int radioGroupId, int index, std::function<void (int)> onClick);

/** Makes cell k with makeCell (k) for every k, groups it, calls onClick with its index when clicked, and adds it to the
    owner as a visible child. */
template <typename Cell, size_t numCells, typename MakeCell>
void build (juce::Component& owner, std::array<std::unique_ptr<Cell>, numCells>& cells, int radioGroupId,
            MakeCell makeCell, std::function<void (int)> onClick)
{
    for (size_t k = 0; k < numCells; ++k)
    {
        cells[k] = makeCell ((int) k);
        setUp (*cells[k], radioGroupId, (int) k, onClick);
        owner.addAndMakeVisible (*cells[k]);
    }
}

/** Builds text cells with the labels, one per cell, as build does. */
template <size_t numCells>
void buildTextCells (juce::Component& owner, std::array<std::unique_ptr<SegCell>, numCells>& cells,
                     const juce::StringArray& labels, int radioGroupId, std::function<void (int)> onClick)
{
    build (
        owner, cells, radioGroupId, [&labels] (int k) { return std::make_unique<SegCell> (labels[k]); },
        std::move (onClick));
}

/** Places the text cells side by side from the left of the row, the gap between them, each as wide as its label and
    centred in the row at the height; the row loses the room they take. */
template <size_t numCells>
void layOutTextCells (const std::array<std::unique_ptr<SegCell>, numCells>& cells, juce::Rectangle<int>& row, int gap,
                      int height)
{
    for (size_t k = 0; k < numCells; ++k)
    {
        if (k > 0)
            row.removeFromLeft (gap);

        const auto width = SegCell::widthFor (cells[k]->getButtonText());
        cells[k]->setBounds (panelFrame::centredIn (row.removeFromLeft (width), width, height));
    }
}

/** Lights exactly the cell of the index, without notification; an index without a cell leaves every cell off. */
template <typename Cell, size_t numCells>
void refresh (const std::array<std::unique_ptr<Cell>, numCells>& cells, int index)
{
    for (size_t k = 0; k < numCells; ++k)
        cells[k]->setToggleState (index == (int) k, juce::dontSendNotification);
}
} // namespace vantles::ui::widgets::choiceCells
