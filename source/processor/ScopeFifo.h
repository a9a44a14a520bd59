#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vantles
{
/** The mono ring buffer that the audio thread fills and the scope drains; full, it drops its oldest samples.

    One thread writes and one thread reads. The writer drops old samples itself by moving the read position, so both
    threads move that position: only forward, only by compare-and-swap, and the reader keeps only what it copied
    from samples the writer had not dropped meanwhile.
*/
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

    int getNumReady() const noexcept;
    bool isPrepared() const noexcept { return prepared.load(); }

private:
    static_assert ((capacity & (capacity - 1)) == 0, "positions map to the ring by masking");

    // Positions count samples since prepare and never wrap, so a position seen twice has not moved.
    std::atomic<int64_t> readPosition { 0 }, writePosition { 0 };
    std::unique_ptr<std::atomic<float>[]> buffer;
    std::atomic<bool> prepared { false };
};
} // namespace vantles
