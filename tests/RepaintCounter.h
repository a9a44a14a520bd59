#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::test
{
/** Counts a component's repaint requests: JUCE passes every repaint of a component to its cached image. */
struct RepaintCounter : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    int count = 0;
};

/** Makes the component visible and installs a counter on it; the component owns the counter. */
inline RepaintCounter& countRepaints (juce::Component& component)
{
    component.setVisible (true);
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage (counter);
    counter->count = 0;
    return *counter;
}
} // namespace vantles::test
