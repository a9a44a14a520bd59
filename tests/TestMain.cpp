#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // JUCE unloads libX11 when it shuts down, after which the leak checker can no longer see what the library still
    // holds for a display connection and reports it as leaked. Keeping the library loaded keeps those blocks reachable.
    dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);

    // The parameter tree and timers expect a message manager on this thread.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
