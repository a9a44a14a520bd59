#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// One function per surface where outside data enters the program. libFuzzer drives each (fuzz/LibFuzzerMain.cpp), and
// the tests replay each over its seed corpus and every input that once failed (tests/FuzzCorpusTest.cpp). A function
// returns what went wrong, or an empty text; crashes, hangs and sanitizer reports speak for themselves.
namespace vantles::fuzz
{
using Target = juce::String (*) (const std::uint8_t* data, std::size_t size);

/** A saved state through setStateInformation, then saved and restored again: it must read back the same. */
juce::String stateBlob (const std::uint8_t* data, std::size_t size);

/** A preset document through the input check and applyPresetState: parameters stay finite and in range. */
juce::String presetDocument (const std::uint8_t* data, std::size_t size);

/** Manifest bytes through the catalogue reader. */
juce::String manifest (const std::uint8_t* data, std::size_t size);

/** MIDI at any position with host automation (non-finite values too) and tempo between blocks, into processBlock at
    any sample rate, with a synced LFO routed by the matrix or without: the output stays finite, and so does the
    state saved afterwards. */
juce::String midiStream (const std::uint8_t* data, std::size_t size);

struct NamedTarget
{
    const char* name; // also the name of its corpus folders
    Target run;
};

inline constexpr NamedTarget targets[] = {
    { "state", stateBlob },
    { "preset", presetDocument },
    { "manifest", manifest },
    { "midi", midiStream },
};
} // namespace vantles::fuzz
