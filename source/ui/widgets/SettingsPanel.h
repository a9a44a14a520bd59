#pragma once

#include "ui/widgets/TabButton.h"

#include <array>
#include <functional>

namespace vantles::ui::widgets
{
/** The side panel with the display-scale choice, the user preset folder button and the "ABOUT" block.
    It only reports what the user chose; the owner applies it and tells the panel the resulting scale. */
class SettingsPanel : public juce::Component
{
public:
    SettingsPanel();
    ~SettingsPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Turns on exactly the scale button whose step equals the scale, or none when it is no step. */
    void setCurrentScale (float scale);

    /** The value of each scale button, in button order. */
    static constexpr std::array<float, 4> scaleSteps { 0.75f, 1.0f, 1.25f, 1.5f };

    /** Radio group of the scale buttons. */
    static constexpr int scaleRadioGroup = 7331;

    std::function<void (float)> onScaleChosen;
    std::function<void()> onRevealUserFolder;
    std::function<void()> onClose;

    juce::Label titleLabel;
    juce::TextButton closeButton;
    juce::Label displayLabel;
    std::array<TabButton, 4> scaleButtons {
        { TabButton ("75"), TabButton ("100"), TabButton ("125"), TabButton ("150") }
    };
    juce::Label presetsLabel;
    juce::TextButton revealButton;
    juce::Label aboutLabel;
    juce::Label versionLabel;
    juce::Label frameworkLabel;
    juce::Label descriptionLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
} // namespace vantles::ui::widgets
