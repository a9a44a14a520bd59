/*
 * Delivers parameter changes to message-thread callbacks without the changing thread posting
 * messages. Every watch shares one Registry through a SharedResourcePointer: construction
 * registers the watch and starts listening, destruction stops listening and removes it. The
 * listener either calls back at once on the message thread or sets an atomic flag, and the
 * registry's timer walks all watches every deliveryIntervalMs milliseconds, calling those whose
 * flag it clears.
 */
#include "ui/ParameterWatch.h"

#include <algorithm>
#include <vector>

namespace vantles::ui
{
/** The live watches and the one timer that delivers their pending changes. */
class ParameterWatch::Registry : private juce::Timer
{
public:
    Registry() { startTimer (deliveryIntervalMs); }
    ~Registry() override { stopTimer(); }

    void add (ParameterWatch* watch) { watches.push_back (watch); }

    void remove (ParameterWatch* watch)
    {
        const auto found = std::find (watches.begin(), watches.end(), watch);

        if (found == watches.end())
            return;

        // A callback may delete watches while the list is walked: leave a gap and close it afterwards.
        if (delivering)
            *found = nullptr;
        else
            watches.erase (found);
    }

    void deliver()
    {
        // A callback that calls deliverPendingChanges returns here instead of walking the list
        // again.
        if (delivering)
            return;

        delivering = true;

        // Indexing and re-reading size each pass stay valid if a callback adds a watch and the
        // vector reallocates; a watch added during the walk is served in the same pass.
        for (size_t i = 0; i < watches.size(); ++i)
            if (auto* watch = watches[i])
                watch->deliverIfPending();

        delivering = false;
        // Closes the gaps that remove left while the list was being walked.
        watches.erase (std::remove (watches.begin(), watches.end(), nullptr), watches.end());
    }

    int countPending() const
    {
        return (int) std::count_if (watches.begin(), watches.end(),
                                    [] (const ParameterWatch* watch)
                                    { return watch != nullptr && watch->pending.load(); });
    }

private:
    void timerCallback() override { deliver(); }

    std::vector<ParameterWatch*> watches;
    bool delivering = false;
};

ParameterWatch::ParameterWatch (juce::AudioProcessorParameter& parameterToWatch, std::function<void()> onChange,
                                Delivery deliveryMode)
    : parameter (parameterToWatch)
    , callback (std::move (onChange))
    , delivery (deliveryMode)
{
    JUCE_ASSERT_MESSAGE_THREAD
    registry->add (this);
    parameter.addListener (this);
}

ParameterWatch::~ParameterWatch()
{
    JUCE_ASSERT_MESSAGE_THREAD
    parameter.removeListener (this);
    registry->remove (this);
}

void ParameterWatch::deliverPendingChanges()
{
    juce::SharedResourcePointer<Registry>()->deliver();
}

int ParameterWatch::getNumPendingChanges()
{
    return juce::SharedResourcePointer<Registry>()->countPending();
}

void ParameterWatch::parameterValueChanged (int, float)
{
    if (delivery == Delivery::immediateOnMessageThread && juce::MessageManager::existsAndIsCurrentThread())
    {
        // Clearing the flag keeps an earlier deferred change from calling back a second time.
        pending.store (false);

        if (callback)
            callback();

        return;
    }

    pending.store (true);
}

void ParameterWatch::deliverIfPending()
{
    // Reading and clearing in one atomic step means a change flagged between the two cannot be
    // lost.
    if (pending.exchange (false) && callback)
        callback();
}
} // namespace vantles::ui
