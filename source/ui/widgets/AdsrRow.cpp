/*
 * Draws an ADSR envelope line and places four knobs according to the row's height, with a 50 ms
 * timer as the only path from parameter values to the drawing. timerCallback copies each
 * normalised value into lastValues and repaints curveBand when any of them moved. envelopePath
 * reads only lastValues, so the line follows a knob after the next poll, not at once. resized and
 * envelopePath switch on the same two height limits, so the knobs and the line stay in step.
 */
#include "ui/widgets/AdsrRow.h"

#include "ui/Palette.h"

#include <algorithm>
#include <cmath>

namespace vantles::ui::widgets
{
namespace
{
    constexpr int pollIntervalMs = 50;
    constexpr int repaintBandHeight = 40;
    // Smaller differences count as no change and trigger no repaint.
    constexpr float changeThreshold = 0.00001f;

    // Shares drawn before the first poll has read the parameters.
    constexpr float shapeBeforeFirstPoll[] = { 0.1f, 0.1f, 0.7f, 0.2f };
} // namespace

AdsrRow::AdsrRow (juce::RangedAudioParameter* attack, juce::RangedAudioParameter* decay,
                  juce::RangedAudioParameter* sustain, juce::RangedAudioParameter* release)
    : attackParam (attack)
    , decayParam (decay)
    , sustainParam (sustain)
    , releaseParam (release)
{
    static const char* const captions[] = { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    juce::RangedAudioParameter* const parameters[] = { attack, decay, sustain, release };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i] = std::make_unique<KnobWidget> (0, false, false);
        knobs[i]->setLabel (captions[i]);
        addAndMakeVisible (*knobs[i]);

        // A knob that shows must edit its value.
        if (auto* parameter = parameters[i])
            attachments[i] = std::make_unique<SliderAttachment> (*parameter, *knobs[i]);
    }

    setSize (280, 141);
    startTimer (pollIntervalMs);
}

AdsrRow::~AdsrRow()
{
    // The attachments are declared after the knobs, so they go first.
    stopTimer();
}

void AdsrRow::timerCallback()
{
    const juce::RangedAudioParameter* const parameters[] = { attackParam, decayParam, sustainParam, releaseParam };
    auto changed = false;

    for (size_t i = 0; i < lastValues.size(); ++i)
    {
        // A null parameter reads as 0; lastValues start at -1, which no normalised value takes, so
        // the first poll always counts as a change.
        const auto value = parameters[i] != nullptr ? parameters[i]->getValue() : 0.0f;

        if (std::abs (value - lastValues[i]) > changeThreshold)
        {
            lastValues[i] = value;
            changed = true;
        }
    }

    const auto band = curveBand();

    // An empty band, at zero width or height, skips the repaint.
    if (changed && ! band.isEmpty())
        repaint (band);
}

juce::Rectangle<int> AdsrRow::curveBand() const
{
    // The compact line reaches down to 4 pixels above the bottom, so a moved value repaints all of it there.
    const auto h = getHeight() < compactHeightLimit ? getHeight() : std::min (getHeight(), repaintBandHeight);
    return { 0, 0, getWidth(), h };
}

int AdsrRow::curveHeightAboveKnobs() const
{
    // The knobs keep 93 pixels of the inner height; the line takes what is left, up to 32.
    return std::min (std::max (getHeight() - 16, 0) - 93, 32);
}

juce::Path AdsrRow::envelopePath() const
{
    const auto w = (float) getWidth();
    const auto h = getHeight();

    float shares[4];

    for (size_t i = 0; i < 4; ++i)
        shares[i] = lastValues[i] < 0.0f ? shapeBeforeFirstPoll[i] : lastValues[i];

    const auto [attack, decay, sustain, release] = shares;
    // Sustain holds a fixed share of 1 while the other three take their values, so the preset
    // shape totals 0.1 + 0.1 + 1 + 0.2 = 1.4.
    const auto total = attack + decay + 1.0f + release;

    float left, top, inner, width;

    if (h < compactHeightLimit)
    {
        inner = (float) std::max (h - 8, 0);
        left = 6.0f;
        top = 4.0f;
        width = std::max (w - 12.0f, 0.0f);
    }
    else if (h >= curveAboveKnobsHeight)
    {
        inner = (float) curveHeightAboveKnobs();
        left = 8.0f;
        top = 8.0f;
        width = std::max (w - 16.0f, 0.0f);
    }
    else
    {
        // Heights from 52 to 124 show only the knobs, so the path stays empty.
        return {};
    }

    const auto bottom = inner + top;
    const auto sustainY = (1.0f - sustain) * inner + top;
    const auto x1 = left + attack / total * width;
    const auto x2 = x1 + decay / total * width;
    const auto x3 = x2 + 1.0f / total * width;
    // Traced with the preset shape at width 280 above the knobs: the span is 264, x1 ≈ 26.9, x2 ≈
    // 45.7, x3 ≈ 234.3 and x4 = 272, the line's right end.
    const auto x4 = x3 + release / total * width;

    juce::Path path;
    path.startNewSubPath (left, bottom);
    path.lineTo (x1, top);
    path.lineTo (x2, sustainY);
    path.lineTo (x3, sustainY);
    path.lineTo (x4, bottom);
    return path;
}

void AdsrRow::paint (juce::Graphics& g)
{
    g.setColour (palette::card);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    const auto path = envelopePath();

    if (! path.isEmpty())
    {
        g.setColour (palette::signal);
        g.strokePath (path, juce::PathStrokeType (1.5f));
    }
}

void AdsrRow::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (h < compactHeightLimit)
    {
        // In the compact strip the knobs are hidden and given empty bounds.
        for (auto& knob : knobs)
        {
            knob->setVisible (false);
            knob->setBounds ({});
        }

        return;
    }

    auto y = 0;
    auto knobHeight = h;

    if (h >= curveAboveKnobsHeight)
    {
        const auto ih = std::max (h - 16, 0);
        const auto ch = curveHeightAboveKnobs();
        const auto gap = std::min (8, ih - ch);
        y = ch + 8 + gap;
        knobHeight = ih - ch - gap;
    }

    // Four equal slots from x 8: at width 280 each is 66 wide, at x 8, 74, 140 and 206, and any
    // remainder of the division stays unused at the right.
    const auto slotWidth = std::max (w - 16, 0) / 4;
    auto x = 8;
    auto remaining = std::max (w - 16, 0);

    for (auto& knob : knobs)
    {
        const auto width = std::min (remaining, slotWidth);
        knob->setBounds (x, y, width, knobHeight);
        knob->setVisible (true);
        x += width;
        remaining -= width;
    }
}
} // namespace vantles::ui::widgets
