#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/EnvelopeSourceList.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/MidiSourceGrid.h"
#include "ui/widgets/NoiseStrip.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SubStrip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <functional>
#include <memory>

namespace vantles::ui::views
{
/** The editor's main view: every sound panel on one canvas in three columns (oscillators, sub and noise; filter and
    drive; LFO, modulation sources and the button that opens the modulation matrix). */
class SingleCanvasView : public juce::Component
{
public:
    /** The button at the foot of the third column that asks for the modulation matrix. */
    class MatrixButton : public juce::Button
    {
    public:
        MatrixButton();

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    explicit SingleCanvasView (VantlesAudioProcessor& processor);
    ~SingleCanvasView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Called when the matrix button is clicked. */
    std::function<void()> onExpandMatrix;
    /** Called with a knob's modulation destination by its "Reveal in matrix". */
    std::function<void (int)> revealHook;

    std::unique_ptr<widgets::OscCard> osc1Card;
    std::unique_ptr<widgets::OscCard> osc2Card;
    std::unique_ptr<widgets::DetuneBar> detuneBar;
    std::unique_ptr<widgets::SubStrip> subStrip;
    std::unique_ptr<widgets::NoiseStrip> noiseStrip;
    std::unique_ptr<widgets::VoiceFilterPanel> filterPanel;
    std::unique_ptr<widgets::DriveCard> driveCard;
    std::unique_ptr<widgets::LfoCard> lfoCard;
    std::unique_ptr<widgets::EnvelopeSourceList> envelopeSources;
    std::unique_ptr<widgets::MidiSourceGrid> midiSources;
    std::unique_ptr<MatrixButton> matrixButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleCanvasView)
};
} // namespace vantles::ui::views
