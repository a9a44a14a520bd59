#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/widgets/BipolarBar.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/ValueChip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vantles::ui::widgets
{
/** Reads what a control shows, for the tests. */
struct WidgetInspector
{
    static juce::String shownText (const ValueChip& chip) { return chip.valueText(); }
    static juce::String formatted (const juce::String& paramId, double value)
    {
        return ValueChip::formatValue (paramId, value);
    }
    static juce::String sourceId (const ValueChip& chip) { return chip.sourceId; }
    static juce::Colour sourceBarColour (const ValueChip& chip) { return chip.sourceBarColour; }
    static juce::String readoutText (const DetuneBar& bar) { return bar.readout->text; }
    static juce::Rectangle<int> readoutBounds (const DetuneBar& bar) { return bar.readout->getBounds(); }
    static juce::String shownText (const BipolarBar& bar) { return bar.percentText(); }
    static float value (const BipolarBar& bar) { return bar.value; }
};
} // namespace vantles::ui::widgets

namespace vantles::test
{
/** A mouse event on the component at a position in its own coordinates, as the mouse source would deliver it while
    the given buttons and keys are held (the left button by default). */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::Point<float> pressPosition, bool dragged = false, int numberOfClicks = 1,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             pressPosition,
             now,
             numberOfClicks,
             dragged };
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    return mouseEventAt (component, position, position);
}

/** A press or release at a whole-pixel point with the given number of clicks. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, int numberOfClicks = 1)
{
    return mouseEventAt (component, position.toFloat(), position.toFloat(), false, numberOfClicks);
}

/** True when each channel differs by at most the tolerance: anti-aliasing varies between renderers. */
inline bool coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 16)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    return near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
           && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha());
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
    void reset() noexcept { count = 0; }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }

    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override {}

private:
    int count = 0;
};

/** A mouse event on the component at a position, as JUCE would deliver it; a drag when a press position is given. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                                 std::optional<juce::Point<float>> pressedAt = {})
{
    return mouseEventAt (component, position, pressedAt.value_or (position), pressedAt.has_value(), clicks, modifiers);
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

inline juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description)
{
    return {description, nullptr, {}};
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
} // namespace vantles::test
