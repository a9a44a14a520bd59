#include "FuzzTargets.h"
#include "ProcessorChecks.h"

#include <limits>

namespace vantles::fuzz
{
juce::String stateBlob (const std::uint8_t* data, std::size_t size)
{
    VantlesAudioProcessor processor;
    processor.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));

    juce::String problem = checkParameters (processor);
    const auto saved = checkedSavedState (processor, problem);

    if (problem.isNotEmpty())
        return problem;

    // Whatever a state installed, the state saved from it reads back the same.
    VantlesAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto savedAgain = checkedSavedState (restored, problem);

    if (problem.isEmpty() && savedAgain != saved)
        problem = "a state saved, restored and saved again changed:\n" + saved.toString() + "\n"
                  + savedAgain.toString();

    return problem;
}
} // namespace vantles::fuzz
