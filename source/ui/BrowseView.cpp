#include "ui/BrowseView.h"

#include "ui/BrowseViewImpl.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
BrowseView::BrowseView (VantlesAudioProcessor& processor, const presets::Catalogue& catalogue)
    : impl (std::make_unique<Impl> (*this, processor, catalogue))
{
    setWantsKeyboardFocus (true);
    addAndMakeVisible (*impl);
    impl->addMouseListener (this, true);
}

BrowseView::~BrowseView()
{
    impl->removeMouseListener (this);
}

void BrowseView::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

bool BrowseView::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey)
    {
        if (! onClose)
            return false;

        onClose();
        return true;
    }

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        impl->moveSelection (code == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }

    if (code == juce::KeyPress::returnKey)
    {
        if (impl->list->selectedIndex >= 0)
            impl->loadRow (impl->list->selectedIndex);

        return true;
    }

    return false;
}

void BrowseView::resized()
{
    impl->setBounds (getLocalBounds());
}

void BrowseView::mouseDown (const juce::MouseEvent& event)
{
    // JUCE hands the focus of a click on a column to its first focusable child, the search box, which would then
    // swallow the arrow keys and Return; the search box keeps it only when it was clicked itself.
    const auto* searchBox = impl->list->searchBox.get();

    if (event.eventComponent != searchBox && ! searchBox->isParentOf (event.eventComponent) && isShowing())
        grabKeyboardFocus();
}
} // namespace vantles::ui::views
