#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantles::gallery
{
/** Writes component pictures into the output folder, each at scale 1 and 2. */
class Writer
{
public:
    explicit Writer (juce::File outputFolder);

    /** Paints the component at its current size over the backdrop and writes name.png and name@2x.png. */
    void write (juce::Component& component, const juce::String& name, juce::Colour backdrop);

    /** Number of files written so far. */
    int getNumWritten() const noexcept { return numWritten; }

private:
    juce::File folder;
    int numWritten = 0;
};

/** A named group of pictures; a file registers its section with a static Section object. */
struct Section
{
    Section (const char* name, std::function<void (Writer&)> paintAll);
};
} // namespace vantles::gallery
