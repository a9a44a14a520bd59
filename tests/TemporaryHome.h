#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace vantles::test
{
/** Points HOME at a fresh folder for the object's life, so the settings file and the user preset folder land there
    and never touch the user's own. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* current = std::getenv ("HOME"))
            savedHome = current;

        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        ::setenv ("HOME", savedHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("vantles-home", {});

private:
    juce::String savedHome;
};
} // namespace vantles::test
