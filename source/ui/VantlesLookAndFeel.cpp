/*
 * Gives JUCE's V4 look the editor's text styles by returning fonts from fonts::makeFont for
 * buttons, alert windows, menus, combo boxes and slider popups. It also reroutes two drawing
 * paths. A button whose text is a lone cross gets a stroked cross. A menu item whose text holds a
 * missing symbol is drawn by JUCE without its text, and that text is then laid out with
 * symbolText::withSymbols. Every other case goes to LookAndFeel_V4.
 */
#include "ui/VantlesLookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/SymbolText.h"

namespace vantles::ui
{
juce::Font VantlesLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Short, upper-case or cramped labels read as captions; everything else as body text.
    const auto text = button.getButtonText();
    const auto length = text.length();
    // Examples: "OK" (2 characters) and "SAVE" (4, upper case) are captions at any height; "Save"
    // on a 30-pixel button is body text; any label on a button 24 pixels or lower is a caption.
    const auto isCaption = buttonHeight <= 24 || (length <= 5 && text == text.toUpperCase()) || length <= 2;

    auto font = fonts::makeFont (fonts::spec (isCaption ? 6 : 3));

    // Below 20 pixels the font is 8 less than the button but never under 8: a 16-pixel button gets
    // 8, and a 12-pixel one also gets 8.
    if (buttonHeight < 20)
        font.setHeight ((float) juce::jmax (buttonHeight - 8, 8));

    return font;
}

juce::Font VantlesLookAndFeel::getAlertWindowTitleFont() { return fonts::makeFont (fonts::spec (1)); }
juce::Font VantlesLookAndFeel::getAlertWindowMessageFont() { return fonts::makeFont (fonts::spec (3)); }
juce::Font VantlesLookAndFeel::getAlertWindowFont() { return fonts::makeFont (fonts::spec (3)); }
juce::Font VantlesLookAndFeel::getPopupMenuFont() { return fonts::makeFont (fonts::spec (3)); }
juce::Font VantlesLookAndFeel::getComboBoxFont (juce::ComboBox&) { return fonts::makeFont (fonts::spec (5)); }
// Labels keep the font set on them instead of taking a style from here.
juce::Font VantlesLookAndFeel::getLabelFont (juce::Label& label) { return label.getFont(); }
juce::Font VantlesLookAndFeel::getSliderPopupFont (juce::Slider&) { return fonts::makeFont (fonts::spec (5)); }

void VantlesLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Only a text of exactly one cross takes the drawn path; a cross inside longer text goes
    // through JUCE's text drawing.
    if (! symbolText::isLoneCross (button.getButtonText()))
    {
        LookAndFeel_V4::drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    // The colour JUCE gives its text.
    const auto colour =
        button
            .findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    symbolText::drawCross (g, button.getLocalBounds(), colour);
}

void VantlesLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Separators and items without a missing symbol keep JUCE's drawing unchanged.
    if (isSeparator || !symbolText::needsSymbolCut (text))
    {
        LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                           shortcutKeyText, icon, textColour);
        return;
    }

    // JUCE draws everything but the text; the text goes into the box JUCE would give it.
    LookAndFeel_V4::drawPopupMenuItem (g, area, false, isActive, isHighlighted, isTicked, hasSubMenu, {},
                                       shortcutKeyText, icon, textColour);

    // Example: an area 24 tall gives a box 22 tall, so the font height is capped at 22 / 1.3 ≈
    // 16.9.
    auto box = area.reduced (1);
    box.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    const auto maxFontHeight = (float) box.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    // About 17 pixels at that size come off the left to clear the tick column; an icon widens this
    // by half again, a submenu takes room on the right for its arrow, and 3 more pixels keep the
    // text off the right edge.
    box.removeFromLeft (juce::roundToInt (maxFontHeight));

    if (icon != nullptr)
        box.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));

    if (hasSubMenu)
        box.removeFromRight ((int) (0.6f * getPopupMenuFont().getAscent()));

    box.removeFromRight (3);

    // A caller's colour is used unless the item is highlighted and active, which takes the
    // highlight colour; inactive items keep their colour at half alpha.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted && isActive)
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    else if (!isActive)
        colour = colour.withMultipliedAlpha (0.5f);

    auto layout = symbolText::withSymbols (text, font, colour);
    layout.setJustification (juce::Justification::centredLeft);
    // No wrapping, so a long item stays on one line in the box.
    layout.setWordWrap (juce::AttributedString::none);
    layout.draw (g, box.toFloat());
}
} // namespace vantles::ui
