/*
 * Tests HeldNoteStack, which turns key presses and releases into VoiceCommands for a single voice.
 * Each Case is a list of Steps; the loop feeds each press or release, compares the returned
 * command through describe and checks top. It also tracks the sounding note the way the engine
 * would, because release needs that note to decide what to do. A second test checks that each note
 * is held only once, without limit, and that clear empties the stack.
 */
#include "processor/HeldNoteStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using vantles::HeldNoteStack;
using vantles::VoiceCommand;
using Type = VoiceCommand::Type;

struct Step
{
    // Each Step gives the input and the command and top expected after it.
    bool press;        // key down, else key up
    int note;
    bool legatoSwitch; // key down only
    VoiceCommand expected;
    int expectedTop;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

// Every press uses this velocity; backTo expects 1.0, so a return to a held key does not reuse the
// velocity of its press.
constexpr float v = 0.5f;

Step down (int note, bool legato, VoiceCommand expected, int top) { return { true, note, legato, expected, top }; }
Step up (int note, VoiceCommand expected, int top) { return { false, note, false, expected, top }; }
// legato true means the voice moves to the note without retriggering.
VoiceCommand start (int note, bool legato) { return { Type::noteOn, note, v, legato }; }
VoiceCommand backTo (int note) { return { Type::noteOn, note, 1.0f, true }; }
const VoiceCommand allOff { Type::allNotesOff };
// A default-built command: what release gives when the released key is not the sounding one but
// others are still held.
const VoiceCommand nothing {};

const Case cases[] = {
    { "single key", { down (60, true, start (60, false), 60), up (60, allOff, -1) } },
    { "second key with legato on glides", { down (60, true, start (60, false), 60), down (64, true, start (64, true), 64) } },
    { "second key with legato off retriggers", { down (60, false, start (60, false), 60), down (64, false, start (64, false), 64) } },
    { "releasing the sounding key returns to the previous one",
      { down (60, false, start (60, false), 60), down (64, false, start (64, false), 64), up (64, backTo (60), 60), up (60, allOff, -1) } },
    { "releasing a key that does not sound changes nothing",
      { down (60, false, start (60, false), 60), down (64, false, start (64, false), 64), up (60, nothing, 64), up (64, allOff, -1) } },
    { "a repeated key counts as legato and is held once",
      { down (60, true, start (60, false), 60), down (60, true, start (60, true), 60), up (60, allOff, -1) } },
    { "the first key after all were released is never legato",
      { down (60, true, start (60, false), 60), up (60, allOff, -1), down (62, true, start (62, false), 62) } },
    { "the most recent key still held wins",
      { down (60, false, start (60, false), 60), down (62, false, start (62, false), 62), down (64, false, start (64, false), 64),
        up (62, nothing, 64), up (64, backTo (60), 60) } },
    { "releasing a key never pressed with none held", { up (60, allOff, -1) } },
};

std::string describe (const VoiceCommand& c)
{
    // Compared as strings, so a failure prints every field of both commands.
    return "type " + std::to_string ((int) c.type) + " note " + std::to_string (c.note) + " velocity " + std::to_string (c.velocity)
         + " legato " + std::to_string (c.legato);
}
} // namespace

TEST (HeldNoteStack, VoiceCommandsFollowTheKeys)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HeldNoteStack stack;
        // -1 means nothing sounds, the same value top gives on an empty stack.
        auto sounding = -1; // what the voice plays, as the engine records it

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE ("step " + std::to_string (i));
            const auto& step = c.steps[i];
            const auto command = step.press ? stack.press (step.note, v, step.legatoSwitch) : stack.release (step.note, sounding);
            EXPECT_EQ (describe (command), describe (step.expected));
            EXPECT_EQ (stack.top(), step.expectedTop);

            // Only noteOn and allNotesOff change what sounds; a default-built command leaves it as
            // it is.
            if (command.type == Type::noteOn)
                sounding = command.note;
            else if (command.type == Type::allNotesOff)
                sounding = -1;
        }
    }
}

TEST (HeldNoteStack, HoldsEveryKeyOnceWithoutLimit)
{
    HeldNoteStack stack;

    // All 128 notes are pressed twice, yet the size stays 128 because a repeat is not held again;
    // top is the last note pressed.
    for (auto round = 0; round < 2; ++round)
        for (auto note = 0; note < 128; ++note)
            stack.press (note, v, false);

    EXPECT_EQ (stack.size(), 128);
    EXPECT_EQ (stack.top(), 127);
    stack.clear();
    EXPECT_TRUE (stack.isEmpty());
    EXPECT_EQ (stack.top(), -1);
}
