#include "HeldNoteStack.h"

#include <algorithm>

namespace vantles
{
VoiceCommand HeldNoteStack::press (int note, float velocity, bool legatoSwitch) noexcept
{
    const auto anotherKeyHeld = ! isEmpty();
    remove (note);

    if (count < (int) notes.size())
        notes[(std::size_t) count++] = note;

    return { VoiceCommand::Type::noteOn, note, velocity, legatoSwitch && anotherKeyHeld };
}

VoiceCommand HeldNoteStack::release (int note, int soundingNote) noexcept
{
    remove (note);

    if (isEmpty())
        return { VoiceCommand::Type::allNotesOff };

    // Back to the newest key still held, at full velocity and without restarting the envelopes.
    if (top() != soundingNote)
        return { VoiceCommand::Type::noteOn, top(), 1.0f, true };

    return {};
}

void HeldNoteStack::remove (int note) noexcept
{
    const auto begin = notes.begin();
    count = (int) (std::remove (begin, begin + count, note) - begin);
}
} // namespace vantles
