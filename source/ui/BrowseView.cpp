#include "ui/BrowseView.h"

#include "ui/BrowseViewImpl.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
/** Gives the keyboard focus back to the browser after a click anywhere but in the search box. JUCE hands the focus of
    a click on a column to its first focusable child, the search box, which would then swallow the arrow keys and
    Return. */
class BrowseView::ClickFocus : public juce::MouseListener
{
public:
    explicit ClickFocus (BrowseView& viewToFocus) : view (viewToFocus) {}

    void mouseDown (const juce::MouseEvent& event) override
    {
        const auto* searchBox = view.impl->list->searchBox.get();

        if (event.eventComponent != searchBox && ! searchBox->isParentOf (event.eventComponent) && view.isShowing())
            view.grabKeyboardFocus();
    }

private:
    BrowseView& view;
};

BrowseView::BrowseView (VantlesAudioProcessor& processor, const presets::Catalogue& catalogue)
    : impl (std::make_unique<Impl> (*this, processor, catalogue)), clickFocus (std::make_unique<ClickFocus> (*this))
{
    setWantsKeyboardFocus (true);
    addAndMakeVisible (*impl);
    impl->addMouseListener (clickFocus.get(), true);
}

BrowseView::~BrowseView()
{
    impl->removeMouseListener (clickFocus.get());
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

void BrowseView::visibilityChanged()
{
    if (isVisible())
        impl->reloadFavourites();
}
} // namespace vantles::ui::views
