/*
 * Declares three static gallery sections, "footer", "settings" and "tabs", each holding a lambda
 * that builds widgets, puts them in chosen states and hands each to the Writer with a picture name
 * and the palette background. The footer and tab sections build a fresh widget for every case. The
 * settings section reuses one panel, so each picture keeps the state the earlier steps left
 * behind.
 */
#include "Gallery.h"

#include "ui/Palette.h"
#include "ui/VantlesLookAndFeel.h"
#include "ui/widgets/SettingsPanel.h"
#include "ui/widgets/StatusFooter.h"

using namespace vantles::ui;

static vantles::gallery::Section footerSection ("footer", [] (vantles::gallery::Writer& w)
{
    // Each case pairs a sample rate and a CPU load with its picture name, including a zero rate
    // and a load of 100.
    struct Case { double rate; float load; const char* name; };
    const Case cases[] = {
        { 48000.0, 0.0f, "footer-initial" },  { 44100.0, 3.24f, "footer-44k1-3.2" },
        { 96000.0, 0.99f, "footer-96k-0.99" }, { 88200.0, 1.0f, "footer-88k2-1.0" },
        { 0.0, 100.0f, "footer-0-100" },
    };

    for (const auto& c : cases)
    {
        // A new footer per case means no rate or load carries over from the previous picture.
        widgets::StatusFooter footer;
        footer.setBounds (0, 0, 1100, 32);
        footer.setSampleRate (c.rate);
        footer.setCpuLoad (c.load);
        w.write (footer, c.name, palette::background);
    }
});

static vantles::gallery::Section settingsSection ("settings", [] (vantles::gallery::Writer& w)
{
    VantlesLookAndFeel lookAndFeel;
    widgets::SettingsPanel panel;
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (320, 568);

    w.write (panel, "settings-none", palette::background);

    // The scale steps run on the same panel, and each name is the step as a rounded percentage, so
    // a step of 1.25 gives "settings-125".
    for (const auto step : widgets::SettingsPanel::scaleSteps)
    {
        panel.setCurrentScale (step);
        w.write (panel, "settings-" + juce::String (juce::roundToInt (step * 100.0f)), palette::background);
    }

    // The hover states are set after the last scale step, so this picture also shows the last
    // scale selected.
    panel.scaleButtons[0].setState (juce::Button::buttonOver);
    panel.revealButton.setState (juce::Button::buttonOver);
    panel.closeButton.setState (juce::Button::buttonOver);
    w.write (panel, "settings-hover", palette::background);

    // Clearing the pointer leaves the panel no reference to the local look and feel before both
    // are destroyed.
    panel.setLookAndFeel (nullptr);
});

static vantles::gallery::Section tabSection ("tabs", [] (vantles::gallery::Writer& w)
{
    struct Case { const char* text; int width; bool on; juce::Button::ButtonState state; const char* name; };
    const Case cases[] = {
        { "legato", 60, false, juce::Button::buttonNormal, "tab-legato-off" },
        { "legato", 60, true, juce::Button::buttonNormal, "tab-legato-on" },
        { "legato", 60, false, juce::Button::buttonOver, "tab-legato-off-over" },
        { "legato", 60, true, juce::Button::buttonOver, "tab-legato-on-over" },
        { "BROWSE", 72, false, juce::Button::buttonDown, "tab-browse-down" },
        { "a caption too long for its tab", 72, true, juce::Button::buttonNormal, "tab-eliding" },
    };

    for (const auto& c : cases)
    {
        widgets::TabButton tab (c.text);
        tab.setSize (c.width, 28);
        // dontSendNotification sets the toggle state without calling any listeners.
        tab.setToggleState (c.on, juce::dontSendNotification);
        tab.setState (c.state);
        w.write (tab, c.name, palette::background);
    }

    // With no setSize, this picture shows whatever size the TabButton constructor gives.
    widgets::TabButton defaults ("100");
    w.write (defaults, "tab-default-size", palette::background);
});
