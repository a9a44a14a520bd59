#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

namespace vantles::test
{
/** Hears every parameter of a processor as a host does, records gesture begins, ends and value changes in order, and
    names what a host in touch or latch mode would record wrong. Writes made while it is paused (the host's own
    automation or program changes) are not recorded. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessor& processorToHear)
        : parameters (processorToHear.getParameters())
    {
        for (auto* parameter : parameters)
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : parameters)
            parameter->removeListener (this);
    }

    void clear() { events.clear(); }
    void setPaused (bool shouldPause) { paused = shouldPause; }

    /** Value changes recorded since the last clear. */
    int numChanges() const
    {
        return (int) std::count_if (events.begin(), events.end(), [] (const Event& e) { return e.kind == change; });
    }

    /** What a host would get wrong, one line per fault: a gesture begun while the parameter's gesture is open, an end
        without a begin, a change outside a gesture of its parameter, a gesture left open, or more gestures on one
        parameter than maxGestures. Empty when all is well. */
    juce::StringArray faults (int maxGestures) const
    {
        juce::StringArray found;
        std::map<int, bool> open;
        std::map<int, int> gestures;

        for (const auto& e : events)
        {
            const auto id = idOf (e.index);

            if (e.kind == begin)
            {
                if (open[e.index])
                    found.add ("nested begin on " + id);

                open[e.index] = true;
                ++gestures[e.index];
            }
            else if (e.kind == end)
            {
                if (! open[e.index])
                    found.add ("end without begin on " + id);

                open[e.index] = false;
            }
            else if (! open[e.index])
            {
                found.add ("change outside a gesture on " + id);
            }
        }

        for (const auto& [index, isOpen] : open)
            if (isOpen)
                found.add ("gesture left open on " + idOf (index));

        for (const auto& [index, count] : gestures)
            if (count > maxGestures)
                found.add (juce::String (count) + " gestures on " + idOf (index));

        found.removeDuplicates (false);
        return found;
    }

private:
    enum Kind
    {
        begin,
        end,
        change
    };

    struct Event
    {
        int index;
        Kind kind;
    };

    void parameterValueChanged (int index, float) override { record (index, change); }
    void parameterGestureChanged (int index, bool starting) override { record (index, starting ? begin : end); }

    void record (int index, Kind kind)
    {
        if (! paused)
            events.push_back ({ index, kind });
    }

    juce::String idOf (int index) const
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[index]))
            return withId->paramID;

        return juce::String (index);
    }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<Event> events;
    bool paused = false;
};
} // namespace vantles::test
