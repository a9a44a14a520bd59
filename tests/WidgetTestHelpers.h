#pragma once

#include "AllocationGuard.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/ParameterWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vantles::test
{
/** A mouse event on the component at a position, as JUCE would deliver it. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                                 std::optional<juce::Point<float>> pressedAt = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now,
                             pressedAt.value_or (position), now, clicks, pressedAt.has_value());
}

/** Presses the key in the component and lets the message loop deliver what the key posts. */
inline void pressKey (juce::Component& component, int keyCode)
{
    component.keyPressed (juce::KeyPress (keyCode));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

inline juce::MouseWheelDetails wheel (float deltaY, float deltaX = 0.0f)
{
    juce::MouseWheelDetails details{};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    return details;
}

/** Counts gestures and value changes of one parameter. */
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~GestureCount() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        ++changes;
        changesOutsideGesture += open ? 0 : 1;
    }

    void parameterGestureChanged (int, bool starting) override
    {
        ++(starting ? begins : ends);
        open = starting;
    }

    /** Exactly one begin, one end, and every change between them. */
    bool isOneGesture() const { return begins == 1 && ends == 1 && changesOutsideGesture == 0 && !open; }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0;
    bool open = false;
};

inline juce::RangedAudioParameter& parameter (VantlesAudioProcessor& processor, const juce::String& id)
{
    return *processor.apvts.getParameter (id);
}

/** The parameter's plain value. */
inline float plain (VantlesAudioProcessor& processor, const juce::String& id)
{
    auto& p = parameter (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

inline void setPlain (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

/** Sets the parameter's plain value on a thread of its own, as host automation on the audio thread would; returns the
    number of allocations that thread made. */
inline int setOnOtherThread (juce::RangedAudioParameter& parameter, float plainValue)
{
    auto allocations = -1;
    std::thread audio (
        [&]
        {
            AllocationGuard guard;
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
            allocations = guard.getCount();
        });
    audio.join();
    return allocations;
}

/** Another control following a parameter, as an editor has many: it keeps the watches' shared delivery running after
    the component under test is gone, and counts the changes delivered to it. */
struct OtherControl
{
    explicit OtherControl (juce::AudioProcessorParameter& parameter)
        : watch (parameter, [this] { ++deliveries; })
    {
    }

    int deliveries = 0;
    ui::ParameterWatch watch;
};

/** The toggle state of every cell, in order. */
template <typename Cell, size_t numCells>
std::array<bool, numCells> toggleStates (const std::array<std::unique_ptr<Cell>, numCells>& cells)
{
    std::array<bool, numCells> states {};

    for (size_t k = 0; k < numCells; ++k)
        states[k] = cells[k]->getToggleState();

    return states;
}

inline juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description)
{
    return {description, nullptr, {}};
}

/** The end points of a path's segments, in order. */
inline std::vector<juce::Point<float>> pathVertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({ it.x1, it.y1 });

    return points;
}

/** Paints the component into an image at scale 1. */
inline juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** True when a visibly painted pixel has the colour, within the tolerance in each of red, green and blue; edges
    of anti-aliased shapes are partly transparent, so alpha is only required to be substantial. */
inline bool near (juce::Colour pixel, juce::Colour expected, int tolerance = 6)
{
    return pixel.getAlpha() > 96 && std::abs (pixel.getRed() - expected.getRed()) <= tolerance &&
           std::abs (pixel.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs (pixel.getBlue() - expected.getBlue()) <= tolerance;
}
/** Counts the repaints a component asks for: it stands in for the component's cached image, which every repaint
    invalidates, and keeps the request from going further. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Makes the component visible (repaints of hidden components are dropped) and counts its repaints from now on;
        the component owns the counter. */
    static RepaintCounter& attachTo (juce::Component& component)
    {
        component.setVisible (true);
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->reset(); // installing it asked for one
        return *counter;
    }

    int getCount() const noexcept { return count; }
    /** True when a repaint asked for the whole component. */
    bool wasWhole() const noexcept { return whole; }
    /** The union of the areas that partial repaints asked for. */
    juce::Rectangle<int> getArea() const noexcept { return area; }

    void reset() noexcept
    {
        count = 0;
        whole = false;
        area = {};
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        whole = true;
        return false;
    }

    bool invalidate (const juce::Rectangle<int>& rectangle) override
    {
        ++count;
        area = area.isEmpty() ? rectangle : area.getUnion (rectangle);
        return false;
    }

    void releaseResources() override {}

private:
    int count = 0;
    bool whole = false;
    juce::Rectangle<int> area;
};
} // namespace vantles::test
