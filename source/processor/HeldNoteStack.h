#pragma once

#include <array>
#include <cstddef>

namespace vantles
{
/** What the voice has to do after a key went down or up. */
struct VoiceCommand
{
    enum class Type
    {
        none,
        noteOn,
        allNotesOff
    };

    Type type = Type::none;
    int note = -1;
    float velocity = 0.0f;
    bool legato = false;

    bool operator== (const VoiceCommand& other) const noexcept
    {
        return type == other.type && note == other.note && velocity == other.velocity && legato == other.legato;
    }
};

/** The keys held down, each once, in the order they were pressed; the newest one sounds. */
class HeldNoteStack
{
public:
    /** Puts the key on top; it glides in legato when the switch is on and another key was already held. */
    VoiceCommand press (int note, float velocity, bool legatoSwitch) noexcept;

    /** Takes the key off; the voice goes back to the newest key still held unless that one already sounds. */
    VoiceCommand release (int note, int soundingNote) noexcept;

    void clear() noexcept { count = 0; }
    bool isEmpty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }

    /** The key that sounds, or -1 when none is held. */
    int top() const noexcept { return count > 0 ? notes[(std::size_t) (count - 1)] : -1; }

private:
    void remove (int note) noexcept;

    // Every MIDI key fits at once, so pressing never allocates on the audio thread.
    std::array<int, 128> notes {};
    int count = 0;
};
} // namespace vantles
