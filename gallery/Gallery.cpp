/*
 * Gathers named groups of pictures, registered by static objects in other files, and writes the
 * components each chosen group paints as PNG files. Each Section constructor adds its name and
 * painting function to one shared list. main reads the command line, builds a Writer for the
 * output folder and calls the painting function of every selected section. Writer::write paints a
 * component at scale 1 and 2 and counts the files it writes.
 */
#include "Gallery.h"

#include <iostream>
#include <vector>

namespace vantles::gallery
{
namespace
{
    struct Registered
    {
        juce::String name;
        std::function<void (Writer&)> paintAll;
    };

    // The list is a function-local static. Section objects constructed during static
    // initialisation in other files therefore find it built, whatever order those files' statics
    // run in.
    std::vector<Registered>& sections()
    {
        static std::vector<Registered> all;
        return all;
    }

    juce::Image paint (juce::Component& component, float scale, juce::Colour backdrop)
    {
        // Sizes are rounded and held at 1 or more, so a zero-size component still yields a 1 x 1
        // image. A 1100 x 64 header at scale 2 gives 2200 x 128.
        const auto width = juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale));
        const auto height = juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale));
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (backdrop);
        // The scale is added after the fill, so the backdrop covers the whole image while the
        // component paints in its own coordinates.
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }
} // namespace

Writer::Writer (juce::File outputFolder) : folder (std::move (outputFolder)) {}

void Writer::write (juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    for (const auto scale : { 1, 2 })
    {
        const auto file = folder.getChildFile (name + (scale == 1 ? "" : "@2x") + ".png");
        // FileOutputStream appends to an existing file, so the old picture is deleted first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (paint (component, (float) scale, backdrop), stream))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            // A failed file is reported and not counted, and the other scale is still tried.
            continue;
        }

        ++numWritten;
    }
}

Section::Section (const char* name, std::function<void (Writer&)> paintAll)
{
    sections().push_back ({ name, std::move (paintAll) });
}
} // namespace vantles::gallery

// Usage: Gallery <output folder> [section ...]; without sections, every section is painted.
int main (int argc, char** argv)
{
    // Exit code 2 means wrong usage; exit code 1 means the folder could not be made.
    if (argc < 2)
    {
        std::cerr << "usage: Gallery <output folder> [section ...]\n";
        return 2;
    }

    // Must exist before any component is created, and lives until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "could not create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray wanted;

    for (auto i = 2; i < argc; ++i)
        wanted.add (argv[i]);

    vantles::gallery::Writer writer (folder);

    // Names match case-sensitively, and an unknown name matches nothing. Sections run in
    // registration order, and sections that share a name all run.
    for (const auto& section : vantles::gallery::sections())
        if (wanted.isEmpty() || wanted.contains (section.name))
            section.paintAll (writer);

    std::cout << writer.getNumWritten() << " pictures in " << folder.getFullPathName() << "\n";
    return 0;
}
