#include "ScopeFifo.h"

#include <algorithm>

namespace vantles
{
namespace
{
    // Only a writer that drops the whole span during every copy makes a read give up; then it reads nothing this time.
    constexpr int maxReadAttempts = 4;
} // namespace

void ScopeFifo::prepare()
{
    // Allocated once, so a reader never meets a freed ring.
    if (buffer == nullptr)
        buffer = std::make_unique<std::atomic<float>[]> ((size_t) capacity);

    for (auto i = 0; i < capacity; ++i)
        buffer[(size_t) i].store (0.0f, std::memory_order_relaxed);

    writePosition.store (0);
    readPosition.store (0);
    prepared = true;
}

int ScopeFifo::getNumReady() const noexcept
{
    const auto start = readPosition.load (std::memory_order_acquire);
    const auto end = writePosition.load (std::memory_order_acquire);
    return (int) std::clamp<int64_t> (end - start, 0, capacity - 1);
}

void ScopeFifo::write (const float* left, const float* right, int numSamples) noexcept
{
    if (! isPrepared() || numSamples <= 0)
        return;

    // The ring holds one sample less than its size: a longer block keeps only its newest samples.
    const auto wanted = std::min (numSamples, capacity - 1);
    const auto start = writePosition.load (std::memory_order_relaxed);
    const auto keepFrom = start + wanted - (capacity - 1);

    // Only the reader makes this fail, and only by moving forward, so it ends within a few turns.
    auto readFrom = readPosition.load (std::memory_order_acquire);

    while (readFrom < keepFrom
           && ! readPosition.compare_exchange_strong (readFrom, keepFrom, std::memory_order_acq_rel,
                                                      std::memory_order_acquire))
    {
    }

    // A reader that copies any sample stored below also sees the drop above.
    std::atomic_thread_fence (std::memory_order_release);

    auto source = numSamples - wanted;

    for (auto position = start; position < start + wanted; ++position, ++source)
        buffer[(size_t) (position & (capacity - 1))].store ((left[source] + right[source]) * 0.5f,
                                                            std::memory_order_relaxed);

    writePosition.store (start + wanted, std::memory_order_release);
}

int ScopeFifo::read (float* destination) noexcept
{
    if (destination == nullptr || ! isPrepared())
        return 0;

    for (auto attempt = 0; attempt < maxReadAttempts; ++attempt)
    {
        const auto start = readPosition.load (std::memory_order_acquire);
        const auto ready = writePosition.load (std::memory_order_acquire) - start;
        const auto end = start + std::clamp<int64_t> (ready, 0, maxSamplesPerRead);

        if (end == start)
            return 0;

        for (auto position = start; position < end; ++position)
            destination[position - start] =
                buffer[(size_t) (position & (capacity - 1))].load (std::memory_order_relaxed);

        // Pairs with the writer's fence: a sample it overwrote during the copy shows as a drop below.
        std::atomic_thread_fence (std::memory_order_acquire);

        // What the writer dropped meanwhile may already be overwritten; only the samples from its read position on
        // are still the ones copied.
        auto validFrom = start;

        while (validFrom < end
               && ! readPosition.compare_exchange_strong (validFrom, end, std::memory_order_acq_rel,
                                                          std::memory_order_acquire))
        {
            if (validFrom < start)
                return 0; // emptied by prepare meanwhile
        }

        if (validFrom < end)
        {
            std::copy (destination + (validFrom - start), destination + (end - start), destination);
            return (int) (end - validFrom);
        }
    }

    return 0;
}
} // namespace vantles
