/*
 * Fuzz check for the preset catalogue reader. It builds a catalogue from arbitrary manifest bytes
 * while logging is silenced. It returns a problem text when the flattened entry list and the
 * reported total disagree, or when an entry's availability flag differs from whether its document
 * is embedded; an empty text means none was found.
 */
#include "FuzzTargets.h"

#include "presets/Catalogue.h"

#include <limits>

namespace vantles::fuzz
{
namespace
{
// The manifest reader logs every problem; here the lines are not wanted.
struct QuietLogger : juce::Logger
{
    QuietLogger() { juce::Logger::setCurrentLogger (this); }
    ~QuietLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override {}
};
} // namespace

juce::String manifest (const std::uint8_t* data, std::size_t size)
{
    // The logger is installed for this call's scope only, and its destructor unhooks it again.
    const QuietLogger quiet;
    // Inputs longer than int can count are clamped, because the reader takes an int size.
    const auto numBytes = (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max());
    const auto catalogue = presets::Catalogue::fromManifestData (data, numBytes);
    const auto entries = catalogue.allEntries();

    if ((int) entries.size() != catalogue.totalCount())
        return "the catalogue's entries and its count differ";

    for (const auto* entry : entries)
        if (entry->available != presets::hasEmbeddedResource (entry->xml))
            return "entry " + entry->xml + " is marked available wrongly";

    return {};
}
} // namespace vantles::fuzz
