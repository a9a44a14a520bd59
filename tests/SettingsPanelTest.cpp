/*
 * Tests the editor's settings panel: how its scale buttons mirror and report the current scale,
 * how its buttons call the owner's callbacks, and its fixed texts, layout and painting. Each test
 * builds its own panel. The layout and paint tests set the panel to 320 by 568 before reading
 * bounds or pixels, because those depend on the size.
 */
#include "ui/widgets/SettingsPanel.h"

#include "ClickButton.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantles::ui::widgets;
using vantles::test::clickButton;

namespace
{
// Reads the four scale buttons' toggle states in array order, so a whole row can be compared
// against one expected vector.
std::vector<bool> toggleStates (const SettingsPanel& panel)
{
    std::vector<bool> states;

    for (const auto& button : panel.scaleButtons)
        states.push_back (button.getToggleState());

    return states;
}
} // namespace

TEST (SettingsPanel, CurrentScaleTurnsOnExactlyItsButton)
{
    struct Case { float scale; std::vector<bool> on; };
    // Only an exact step lights a button. The values 1.3 and 0.0 match no step and must leave all
    // four off, not keep the previous step's button on.
    const Case cases[] = {
        { 0.75f, { true, false, false, false } }, { 1.0f, { false, true, false, false } },
        { 1.25f, { false, false, true, false } }, { 1.5f, { false, false, false, true } },
        { 1.3f, { false, false, false, false } }, { 0.0f, { false, false, false, false } },
    };

    SettingsPanel panel;
    // A new panel has no current scale yet, so no button is on before the first setCurrentScale
    // call.
    EXPECT_EQ (toggleStates (panel), std::vector<bool> (4, false));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // The cases run in order on one panel, so each call must also clear the button lit by the
        // case before it.
        panel.setCurrentScale (c.scale);
        EXPECT_EQ (toggleStates (panel), c.on);
    }
}

TEST (SettingsPanel, ScaleButtonsOnlyReportTheirStep)
{
    SettingsPanel panel;
    panel.setCurrentScale (1.0f);

    std::vector<float> chosen;
    panel.onScaleChosen = [&chosen] (float step) { chosen.push_back (step); };

    // The buttons share one radio group but do not toggle on click, so clicking reports a step
    // without moving the lit button. The panel's owner decides whether the scale changes.
    for (auto& button : panel.scaleButtons)
    {
        EXPECT_EQ (button.getRadioGroupId(), SettingsPanel::scaleRadioGroup);
        EXPECT_FALSE (button.getClickingTogglesState());
        clickButton (button);
    }

    EXPECT_EQ (chosen, (std::vector<float> { 0.75f, 1.0f, 1.25f, 1.5f }));
    // After every button has been clicked, only the 1.0 button set by setCurrentScale is still on.
    EXPECT_EQ (toggleStates (panel), (std::vector<bool> { false, true, false, false }));
}

TEST (SettingsPanel, ButtonsCallTheirCallbacksWhenSet)
{
    SettingsPanel panel;

    // Unset callbacks are skipped.
    clickButton (panel.closeButton);
    clickButton (panel.revealButton);
    // Clicking a scale button with no onScaleChosen set must also do nothing.
    clickButton (panel.scaleButtons[2]);

    int closes = 0, reveals = 0;
    panel.onClose = [&closes] { ++closes; };
    panel.onRevealUserFolder = [&reveals] { ++reveals; };

    clickButton (panel.closeButton);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (reveals, 0);

    clickButton (panel.revealButton);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (reveals, 1);
}

TEST (SettingsPanel, TextsAndTooltips)
{
    SettingsPanel panel;

    const juce::StringArray tips { "75% editor scale", "100% editor scale", "125% editor scale", "150% editor scale" };
    const juce::StringArray captions { "75", "100", "125", "150" };

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (panel.scaleButtons[(size_t) i].getTooltip(), tips[i]);
        EXPECT_EQ (panel.scaleButtons[(size_t) i].getButtonText(), captions[i]);
    }

    EXPECT_EQ (panel.titleLabel.getText(), "SETTINGS");
    EXPECT_EQ (panel.closeButton.getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")));
    EXPECT_EQ (panel.closeButton.getTooltip(), "Close settings");
    EXPECT_EQ (panel.revealButton.getButtonText(), "Reveal user folder");
    EXPECT_EQ (panel.versionLabel.getText(), "Vantles 0.1.0");
    EXPECT_EQ (panel.frameworkLabel.getText(), juce::SystemStats::getJUCEVersion());
    // The framework label shows the JUCE version of the running library rather than a fixed
    // string.
    EXPECT_TRUE (panel.frameworkLabel.getText().startsWith ("JUCE v"));
    EXPECT_TRUE (panel.isOpaque());

    // The description fits the content width on one line, inside the label's border.
    const auto border = panel.descriptionLabel.getBorderSize();
    // The content width is 288: the 320-pixel panel less a 16-pixel margin on each side, as in the
    // Layout cases.
    EXPECT_LE (vantles::ui::fonts::textWidth (4, panel.descriptionLabel.getText()), 288 - border.getLeftAndRight());
}

TEST (SettingsPanel, Layout)
{
    SettingsPanel panel;
    panel.setSize (320, 568);

    struct Case { const char* name; juce::Component& child; juce::Rectangle<int> bounds; };
    // Rows run down from y 20 with gaps between them. The four scale buttons are 69 wide with
    // 4-pixel gaps: 16, 16+69+4 = 89, 162, 235, and 235+69 = 304 is the right margin. The title
    // stops at 280, before the 20-pixel close button at 282.
    const Case cases[] = {
        { "title", panel.titleLabel, { 16, 20, 264, 16 } },
        { "close", panel.closeButton, { 282, 18, 20, 20 } },
        { "display", panel.displayLabel, { 16, 56, 288, 16 } },
        { "75", panel.scaleButtons[0], { 16, 80, 69, 28 } },
        { "100", panel.scaleButtons[1], { 89, 80, 69, 28 } },
        { "125", panel.scaleButtons[2], { 162, 80, 69, 28 } },
        { "150", panel.scaleButtons[3], { 235, 80, 69, 28 } },
        { "presets", panel.presetsLabel, { 16, 124, 288, 16 } },
        { "reveal", panel.revealButton, { 16, 148, 288, 28 } },
        { "about", panel.aboutLabel, { 16, 192, 288, 16 } },
        { "version", panel.versionLabel, { 16, 216, 288, 16 } },
        { "framework", panel.frameworkLabel, { 16, 232, 288, 16 } },
        { "description", panel.descriptionLabel, { 16, 252, 288, 16 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.child.getBounds(), c.bounds);
    }
}

TEST (SettingsPanel, PaintsTheWellWithItsEdges)
{
    SettingsPanel panel;
    panel.setSize (320, 568);
    // The snapshot is clipped to the panel and drawn at scale 1, so pixel coordinates match
    // component coordinates.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

    // Column 1 and column 319 lie on the left and right edges, which are drawn in different
    // colours. The point at (160, 500) lies below every child, where only the well fill shows.
    EXPECT_EQ (image.getPixelAt (1, 300), vantles::ui::palette::modulation);
    EXPECT_EQ (image.getPixelAt (319, 300), vantles::ui::palette::textMuted);
    EXPECT_EQ (image.getPixelAt (160, 500), vantles::ui::palette::well);
}
