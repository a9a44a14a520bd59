#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/Editor.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <pthread.h>

namespace vantles::bench
{
/** Plays the processor as an audio device would, from a thread of its own (named "playing") in real time: one block
    every block period, with a note held from the first block on (or none). */
class HeldNotePlayer
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    explicit HeldNotePlayer (VantlesAudioProcessor& processorToPlay) : processor (processorToPlay)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    ~HeldNotePlayer() { stop(); }

    void start (std::optional<int> noteToHold)
    {
        stop();
        running = true;
        thread = std::thread ([this, noteToHold] { run (noteToHold); });
    }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

private:
    void run (std::optional<int> noteToHold)
    {
        ::pthread_setname_np (::pthread_self(), "playing");
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        if (noteToHold.has_value())
            midi.addEvent (juce::MidiMessage::noteOn (1, *noteToHold, (juce::uint8) 100), 0);

        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            next += period;
            std::this_thread::sleep_until (next);
        }

        if (noteToHold.has_value())
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, *noteToHold), 0);
            processor.processBlock (buffer, midi);
        }
    }

    VantlesAudioProcessor& processor;
    std::thread thread;
    std::atomic<bool> running { false };
};

/** The editor in a window on the display, over a processor that a thread plays in real time, with a factory preset
    loaded. Needs a display. */
struct PlayingEditor
{
    explicit PlayingEditor (int presetNumber)
    {
        editor.loadFactoryPreset (presetNumber);
        editor.addToDesktop (0);
        editor.setVisible (true);
    }

    ~PlayingEditor()
    {
        player.stop();
        editor.removeFromDesktop();
    }

    static bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    VantlesAudioProcessor processor;
    HeldNotePlayer player { processor };
    ui::Editor editor { processor };
};
} // namespace vantles::bench
