#pragma once

#include "ui/ParameterAttachments.h"
#include "ui/ParameterWatch.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/SegCell.h"
#include "ui/widgets/ValueChip.h"

#include <array>
#include <memory>

namespace vantles::ui::widgets
{
/** The noise source's strip: colour cells, the bar that routes the noise before or after the filter, a level knob
    and the level's value chip. */
class NoiseStrip : public juce::Component
{
public:
    /** "PRE" at the left end (all noise before the filter) to "POST" at the right; a press or drag writes the
        position under the mouse, one gesture from the press to the release, and the fill follows the parameter. */
    class RoutingBar : public juce::Component
    {
    public:
        explicit RoutingBar (NoiseStrip& ownerStrip);
        ~RoutingBar() override;

        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        /** Shows a routing 0..1; the strip's refresh calls it. */
        void setValue (float newValue);
        float getValue() const noexcept { return value; }

    private:
        NoiseStrip* owner;
        float value = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingBar)
    };

    explicit NoiseStrip (juce::AudioProcessorValueTreeState& state);
    ~NoiseStrip() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Selects noise colour 0 (white), 1 (pink) or 2 (brown). */
    void selectColour (int index);
    /** Lights the cell of the current colour. */
    void refreshColourCells();
    /** Shows the current routing on the bar. */
    void refreshRoutingBar();
    /** Writes a routing 0..1: inside the routing gesture while one is open, else as one gesture of its own. */
    void setRouting (float newValue);
    /** The bar's press opens and its release closes one gesture around the writes in between. */
    void beginRoutingGesture();
    void endRoutingGesture();

    std::array<std::unique_ptr<SegCell>, 3> colourCells;
    std::unique_ptr<RoutingBar> routingBar;
    std::unique_ptr<KnobWidget> levelKnob;
    std::unique_ptr<ValueChip> levelChip;

private:
    juce::AudioProcessorValueTreeState& apvts;
    int radioGroupId;
    // The cells and the bar follow "noiseColour" and "noiseRouting" from any thread.
    std::unique_ptr<ParameterWatch> colourWatch;
    std::unique_ptr<ParameterWatch> routingWatch;
    std::unique_ptr<SliderAttachment> levelAttachment;
    bool routingGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseStrip)
};
} // namespace vantles::ui::widgets
