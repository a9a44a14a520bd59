#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace vantles
{
/** The mono ring buffer that the audio thread fills and the scope drains; full, it drops its oldest samples. */
class ScopeFifo
{
public:
    static constexpr int capacity = 4096;
    static constexpr int maxSamplesPerRead = 1024;

    /** Allocates the ring and empties it; only while no block is being processed. */
    void prepare();

    /** Appends (left + right) / 2 of a block, keeping its newest samples when they do not all fit. */
    void write (const float* left, const float* right, int numSamples) noexcept;

    /** Copies up to 1024 of the oldest unread samples to the destination, marks them read and returns how many. */
    int read (float* destination) noexcept;

    int getNumReady() const noexcept { return fifo.getNumReady(); }
    bool isPrepared() const noexcept { return prepared.load(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::vector<float> buffer;
    std::atomic<bool> prepared { false };
};
} // namespace vantles
