#pragma once

#include "ui/ParameterWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vantles::ui::widgets
{
/** The drive stage's transfer curve for the current "drive" amount and "driveMode". A vertical drag edits the drive;
    a double-click opens a field for the drive in decibels. */
class DriveThumbnail : public juce::Component
{
public:
    explicit DriveThumbnail (juce::AudioProcessorValueTreeState& state);
    ~DriveThumbnail() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The shape y of an input x in -1..1 at the linear gain, from the engine's own drive shapes; "soft" is scaled to
        reach ±1 at the ends so that its shape stays visible at every gain. */
    static float transferCurve (int mode, float x, float gain);

    /** The 96-point curve at the current size and parameter values; empty when there is no room. */
    juce::Path curvePath() const;

    /** The inline field while it is open, else null. */
    juce::TextEditor* getInlineEditor() const noexcept { return editor.get(); }

    static constexpr int numCurvePoints = 96;
    static constexpr double pixelsForFullRange = 200.0;

private:
    void commitInlineEdit();
    void cancelInlineEdit();
    void endDrag();
    float plainDrive() const;
    int shownMode() const;

    juce::RangedAudioParameter* driveParam = nullptr;
    juce::RangedAudioParameter* modeParam = nullptr;
    // Changes made on any thread only raise a flag; the repaint follows on the message thread.
    std::vector<std::unique_ptr<ParameterWatch>> watches;
    bool dragging = false;
    int dragStartY = 0;
    float dragStartValue = 0.0f;
    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveThumbnail)
};
} // namespace vantles::ui::widgets
