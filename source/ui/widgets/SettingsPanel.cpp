/*
 * Builds the settings side panel from labels and buttons stacked top to bottom, each with a fixed
 * height and gap in resized. The buttons only invoke the owner's callbacks; the scale buttons do
 * not light themselves, so which one is on changes only through setCurrentScale, after the owner
 * has applied the chosen step.
 */
#include "ui/widgets/SettingsPanel.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/ProductInfo.h"

namespace vantles::ui::widgets
{
namespace
{
void setUpLabel (juce::Label& label, const juce::String& text, fonts::Style style, juce::Colour colour,
                 juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (fonts::makeFont (fonts::spec (style)));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    // The labels take no clicks, so presses on them reach the panel beneath.
    label.setInterceptsMouseClicks (false, false);
}

void setUpSectionLabel (juce::Label& label, const juce::String& text)
{
    setUpLabel (label, text, 6, palette::text, juce::Justification::centredLeft);
}

void setUpBodyLabel (juce::Label& label, const juce::String& text)
{
    setUpLabel (label, text, 4, palette::textSecondary, juce::Justification::topLeft);
}
} // namespace

SettingsPanel::SettingsPanel()
{
    setUpSectionLabel (titleLabel, "SETTINGS");
    addAndMakeVisible (titleLabel);

    // The look and feel draws a text button's outline in the combo-box outline colour: none here.
    closeButton.setButtonText (juce::CharPointer_UTF8 ("\xe2\x9c\x95"));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::textColourOffId, palette::text);
    closeButton.setColour (juce::TextButton::textColourOnId, palette::textBright);
    closeButton.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    closeButton.setTooltip ("Close settings");
    closeButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onClose); };
    addAndMakeVisible (closeButton);

    setUpSectionLabel (displayLabel, "DISPLAY");
    addAndMakeVisible (displayLabel);

    for (size_t i = 0; i < scaleButtons.size(); ++i)
    {
        auto& button = scaleButtons[i];
        const auto step = scaleSteps[i];
        button.setRadioGroupId (scaleRadioGroup);
        // A click reports its step but leaves the toggle as it was; the lit button follows the
        // scale the owner passes back to setCurrentScale.
        button.setClickingTogglesState (false);
        // 0.75 becomes "75% editor scale".
        button.setTooltip (juce::String (juce::roundToInt (step * 100.0f)) + "% editor scale");
        // step is captured by value, so each button reports its own entry of scaleSteps.
        button.onClick = [this, step] { juce::NullCheckedInvocation::invoke (onScaleChosen, step); };
        addAndMakeVisible (button);
    }

    setUpSectionLabel (presetsLabel, "PRESETS");
    addAndMakeVisible (presetsLabel);

    revealButton.setButtonText ("Reveal user folder");
    revealButton.setColour (juce::TextButton::buttonColourId, palette::hairline);
    revealButton.setColour (juce::TextButton::buttonOnColourId, palette::hairline);
    revealButton.setColour (juce::TextButton::textColourOffId, palette::textBright);
    revealButton.setColour (juce::TextButton::textColourOnId, palette::textBright);
    revealButton.setColour (juce::ComboBox::outlineColourId, palette::textMuted);
    revealButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onRevealUserFolder); };
    addAndMakeVisible (revealButton);

    setUpSectionLabel (aboutLabel, "ABOUT");
    addAndMakeVisible (aboutLabel);
    setUpBodyLabel (versionLabel, juce::String (productName) + " " + productVersion);
    addAndMakeVisible (versionLabel);
    setUpBodyLabel (frameworkLabel, juce::SystemStats::getJUCEVersion());
    addAndMakeVisible (frameworkLabel);
    setUpBodyLabel (descriptionLabel, "Phase-distortion oscillators, ladder filter, sub oscillator");
    addAndMakeVisible (descriptionLabel);

    // Declared opaque because paint fills the whole panel, so nothing behind it needs repainting.
    setOpaque (true);
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::setCurrentScale (float scale)
{
    for (size_t i = 0; i < scaleButtons.size(); ++i)
        scaleButtons[i].setToggleState (juce::approximatelyEqual (scale, scaleSteps[i]), juce::dontSendNotification);
}

void SettingsPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (palette::well);
    g.setColour (palette::modulation);
    // A 2-pixel stripe down the left edge and a 1-pixel line down the right.
    g.fillRect (0, 0, 2, h);
    g.setColour (palette::textMuted);
    g.fillRect (w - 1, 0, 1, h);
}

void SettingsPanel::resized()
{
    auto area = getLocalBounds().reduced (16);

    auto header = area.removeFromTop (24);
    // The close button is a 20 x 20 square centred in the header's rightmost 24 pixels; the title
    // takes the rest, 16 high.
    closeButton.setBounds (header.removeFromRight (24).withSizeKeepingCentre (20, 20));
    titleLabel.setBounds (header.withSizeKeepingCentre (header.getWidth(), 16));
    area.removeFromTop (16);

    displayLabel.setBounds (area.removeFromTop (16));
    area.removeFromTop (8);
    auto scaleRow = area.removeFromTop (28);
    // Four buttons share the row after three 4-pixel gaps: a 280-wide panel leaves 248 inside the
    // 16-pixel margin, so each button is (248 - 12) / 4 = 59. The gap taken after the last button
    // is left empty.
    const auto buttonWidth = (scaleRow.getWidth() - 12) / 4;

    for (auto& button : scaleButtons)
    {
        button.setBounds (scaleRow.removeFromLeft (buttonWidth));
        scaleRow.removeFromLeft (4);
    }

    area.removeFromTop (16);

    presetsLabel.setBounds (area.removeFromTop (16));
    area.removeFromTop (8);
    // Each section repeats a 16-high heading, an 8-pixel gap, its content and a 16-pixel gap
    // before the next.
    revealButton.setBounds (area.removeFromTop (28));
    area.removeFromTop (16);

    aboutLabel.setBounds (area.removeFromTop (16));
    area.removeFromTop (8);
    versionLabel.setBounds (area.removeFromTop (16));
    frameworkLabel.setBounds (area.removeFromTop (16));
    area.removeFromTop (4);
    descriptionLabel.setBounds (area.removeFromTop (16));
}
} // namespace vantles::ui::widgets
