#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

namespace vantles::fuzz
{
/** Writes an event into the buffer's data as given, the way a host's buffer may hold it: at any position, in any
    order (addEvent would sort it and drop empty messages). */
inline void appendRawEvent (juce::MidiBuffer& midi, int position, const std::uint8_t* bytes, std::uint16_t numBytes)
{
    std::uint8_t header[sizeof (position) + sizeof (numBytes)];
    std::memcpy (header, &position, sizeof (position));
    std::memcpy (header + sizeof (position), &numBytes, sizeof (numBytes));

    for (const auto byte : header)
        midi.data.add (byte);

    for (std::uint16_t i = 0; i < numBytes; ++i)
        midi.data.add (bytes[i]);
}
} // namespace vantles::fuzz
