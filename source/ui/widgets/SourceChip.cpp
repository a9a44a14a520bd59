/*
 * Shows one modulation source as a chip that can be dragged onto a target, or that opens a popup
 * menu of destinations on a click, Return or space. The mouse handlers tell the two apart:
 * mouseDown clears dragStarted, mouseDrag starts a drag through the nearest drag-and-drop
 * container once the pointer has moved, and mouseUp opens the menu only when no drag happened. The
 * menu is shown asynchronously. Its result comes back through a callback that guards the chip's
 * lifetime, and the chosen item id is mapped to a destination index and written into the state set
 * by setState.
 */
#include "ui/widgets/SourceChip.h"

#include "ui/DraggingHandCursor.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/ModulationSources.h"

namespace vantles::ui::widgets
{
// colour reads the member sourceId, not the moved-from argument. This works only because sourceId
// is declared before colour in the class, so reordering those members would colour every chip from
// an empty id.
SourceChip::SourceChip (juce::String newSourceId, juce::String newLabel)
    : sourceId (std::move (newSourceId))
    , label (std::move (newLabel))
    , colour (sourceColour (sourceId))
{
    setSize (156, 44);
    // Focus is needed for keyPressed to receive Return and space, and for paint to draw the accent
    // outline.
    setWantsKeyboardFocus (true);
    setMouseCursor (draggingHandCursor());
}

SourceChip::~SourceChip() = default;

void SourceChip::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
}

juce::PopupMenu SourceChip::createAssignMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Assign " + label);

    for (const auto& target : assignTargets)
        menu.addItem (target.id, target.text);

    return menu;
}

void SourceChip::handleAssignMenuResult (int result)
{
    // A result of 0 means the menu was dismissed, and without a state there is nothing to write
    // the routing into.
    if (state == nullptr || result == 0)
        return;

    // The destination stays 0 when the result matches no item id, and it is passed on as it is.
    auto destination = 0;

    // The ids 101 to 114 are all distinct, so at most one entry matches; for example, a result of
    // 106 gives destination 1.
    for (const auto& target : assignTargets)
        if (target.id == result)
            destination = target.destination;

    // With every slot busy nothing is written; the menu has nothing to say about it.
    matrix::assignSource (*state, sourceIndexFromId (sourceId), destination);
}

std::function<void (int)> SourceChip::assignMenuResultCallback()
{
    // The menu can outlive the chip. The SafePointer returns null once the chip is deleted, so a
    // late result is dropped instead of reaching a dead object.
    return [chip = juce::Component::SafePointer<SourceChip> (this)] (int result)
    {
        if (auto* target = chip.getComponent())
            target->handleAssignMenuResult (result);
    };
}

void SourceChip::showAssignMenu()
{
    // This is the same guard as in handleAssignMenuResult, so no menu opens whose choice could not
    // be stored.
    if (state == nullptr)
        return;

    auto menu = createAssignMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    // The call returns at once; the choice arrives later through assignMenuResultCallback.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), assignMenuResultCallback());
}

void SourceChip::mouseDown (const juce::MouseEvent&)
{
    if (isShowing())
        grabKeyboardFocus();

    // The flag is reset on every press, so a drag from an earlier gesture cannot stop this click
    // from opening the menu.
    dragStarted = false;
}

void SourceChip::mouseDrag (const juce::MouseEvent& event)
{
    // A press that wobbles by a pixel or two is still a click.
    if (! event.mouseWasDraggedSinceMouseDown())
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // mouseDrag keeps firing during a drag, so the active-drag check stops a second drag from
    // starting on every move.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // This marks the gesture as a drag, so mouseUp will not also open the menu.
    dragStarted = true;
    container->startDragging (dragDescription(), this);
}

void SourceChip::mouseUp (const juce::MouseEvent& event)
{
    // Both conditions count: a press that moved without starting a drag, for example with no
    // container, still opens no menu.
    if (! dragStarted && ! event.mouseWasDraggedSinceMouseDown())
        showAssignMenu();

    dragStarted = false;
}

bool SourceChip::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so that parent components can handle them.
    if (key.getKeyCode() != juce::KeyPress::returnKey && key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    showAssignMenu();
    return true;
}

void SourceChip::focusGained (FocusChangeType)
{
    repaint();
}

void SourceChip::focusLost (FocusChangeType)
{
    repaint();
}

void SourceChip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto focused = hasKeyboardFocus (false);

    g.setColour (palette::card);
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (focused ? palette::accent : palette::textMuted);
    // The half-pixel inset keeps the stroke inside the bounds, and the stroke is 2 pixels wide
    // when focused and 1 otherwise.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, focused ? 2.0f : 1.0f);

    g.setColour (colour);
    // This is a 10-pixel dot centred vertically; at the default height of 44 its top is at 17.
    g.fillEllipse (8.0f, h / 2.0f - 5.0f, 10.0f, 10.0f);

    // The grip: two columns of two dots.
    g.setColour (palette::text);

    // At the default size of 156 x 44, the dots sit at x 134 and 138 and at y 19 and 23.
    for (const auto x : { w - 22.0f, w - 18.0f })
        for (const auto y : { h / 2.0f - 3.0f, h / 2.0f + 1.0f })
            g.fillEllipse (x, y, 2.0f, 2.0f);

    g.setFont (fonts::makeFont (fonts::spec (8)));
    g.setColour (palette::textBright);
    // The caption box runs from x 26 to 30 pixels before the right edge (100 wide at the default
    // width), and an ellipsis cuts any caption that does not fit.
    g.drawText (fonts::styledText (8, label), juce::Rectangle<float> (26.0f, 0.0f, w - 56.0f, h).toNearestInt(),
                juce::Justification::centredLeft, true);
}
} // namespace vantles::ui::widgets
