// libFuzzer's entry for one target, chosen at build time (fuzz/CMakeLists.txt).
#include "targets/FuzzTargets.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The parameter tree and its timers expect JUCE's message manager on this thread. It is not shut down: libFuzzer
    // ends the process, and JUCE's shutdown would run after the statics it needs are gone.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto problem = VANTLES_FUZZ_TARGET (data, size);

    if (problem.isNotEmpty())
    {
        std::fprintf (stderr, "%s\n", problem.toRawUTF8());
        std::abort();
    }

    return 0;
}
