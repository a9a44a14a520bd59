#include "ui/VantlesLookAndFeel.h"

#include "ui/Fonts.h"

namespace vantles::ui
{
juce::Font VantlesLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Short, upper-case or cramped labels read as captions; everything else as body text.
    const auto text = button.getButtonText();
    const auto length = text.length();
    const auto isCaption = buttonHeight <= 24 || (length <= 5 && text == text.toUpperCase()) || length <= 2;

    auto font = fonts::makeFont (fonts::spec (isCaption ? 6 : 3));

    if (buttonHeight < 20)
        font.setHeight ((float) juce::jmax (buttonHeight - 8, 8));

    return font;
}

juce::Font VantlesLookAndFeel::getAlertWindowTitleFont() { return fonts::makeFont (fonts::spec (1)); }
juce::Font VantlesLookAndFeel::getAlertWindowMessageFont() { return fonts::makeFont (fonts::spec (3)); }
juce::Font VantlesLookAndFeel::getAlertWindowFont() { return fonts::makeFont (fonts::spec (3)); }
juce::Font VantlesLookAndFeel::getPopupMenuFont() { return fonts::makeFont (fonts::spec (3)); }
juce::Font VantlesLookAndFeel::getComboBoxFont (juce::ComboBox&) { return fonts::makeFont (fonts::spec (5)); }
juce::Font VantlesLookAndFeel::getLabelFont (juce::Label& label) { return label.getFont(); }
juce::Font VantlesLookAndFeel::getSliderPopupFont (juce::Slider&) { return fonts::makeFont (fonts::spec (5)); }
} // namespace vantles::ui
