#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace vantles::ui
{
/** Calls a function on the message thread after a parameter changed, whichever thread changed it.

    Host automation and learned controllers change parameters on the audio thread, where posting a message would lock
    and allocate. The listener therefore only sets a flag; a message-thread timer shared by every watch delivers the
    call a few milliseconds later. Create and destroy watches on the message thread.
*/
class ParameterWatch : private juce::AudioProcessorParameter::Listener
{
public:
    enum class Delivery
    {
        deferred,                // always from the shared timer, like an asynchronous call
        immediateOnMessageThread // at once when the change happens on the message thread, else from the timer
    };

    ParameterWatch (juce::AudioProcessorParameter& parameterToWatch, std::function<void()> onChange,
                    Delivery delivery = Delivery::deferred);
    ~ParameterWatch() override;

    ParameterWatch (const ParameterWatch&) = delete;
    ParameterWatch& operator= (const ParameterWatch&) = delete;

    juce::AudioProcessorParameter& getParameter() const noexcept { return parameter; }

    /** Delivers every pending change of every watch now; the shared timer calls this, tests may too. */
    static void deliverPendingChanges();

    /** How many watches hold a change that waits for delivery. */
    static int getNumPendingChanges();

    /** Milliseconds between the shared timer's deliveries. */
    static constexpr int deliveryIntervalMs = 15;

private:
    class Registry;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void deliverIfPending();

    juce::AudioProcessorParameter& parameter;
    std::function<void()> callback;
    Delivery delivery;
    std::atomic<bool> pending { false };
    juce::SharedResourcePointer<Registry> registry;
};
} // namespace vantles::ui
