/*
 * Draws a popup menu as a plain component by copying the menu's items and painting each with the
 * look's own menu-drawing calls. The constructor sizes the component from each item's ideal size.
 * paint walks the items with the same sizes, so the rows fill the component exactly. The look is a
 * member that is attached in the constructor and detached in the destructor.
 */
#include "MenuPicture.h"

namespace vantles::gallery
{
MenuPicture::MenuPicture (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());

    auto width = 0, height = 0;

    for (const auto& item : items)
    {
        auto itemWidth = 0, itemHeight = 0;
        look.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, itemWidth, itemHeight);
        // Items sized 100 x 20 and 130 x 24 give 154 x 44, and the 4-pixel border on each side
        // makes that 162 x 52.
        width = juce::jmax (width, itemWidth + 24);
        height += itemHeight;
    }

    setSize (width + 2 * border, height + 2 * border);
    setLookAndFeel (&look);
}

MenuPicture::~MenuPicture()
{
    // Detaches the member look before it is destroyed.
    setLookAndFeel (nullptr);
}

void MenuPicture::paint (juce::Graphics& g)
{
    look.drawPopupMenuBackground (g, getWidth(), getHeight());
    auto y = border;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        auto itemWidth = 0, itemHeight = 0;
        look.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, itemWidth, itemHeight);
        const juce::Rectangle<int> area (border, y, getWidth() - 2 * border, itemHeight);

        if (item.isSectionHeader)
            look.drawPopupMenuSectionHeader (g, area, item.text);
        else
            look.drawPopupMenuItem (g, area, item.isSeparator, true, i == highlighted, item.isTicked,
                                    item.subMenu != nullptr, item.text, {}, nullptr, nullptr);

        y += itemHeight;
    }
}
} // namespace vantles::gallery
