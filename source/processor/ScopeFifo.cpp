#include "ScopeFifo.h"

#include <algorithm>

namespace vantles
{
void ScopeFifo::prepare()
{
    buffer.assign ((size_t) capacity, 0.0f);
    fifo.reset();
    prepared = true;
}

void ScopeFifo::write (const float* left, const float* right, int numSamples) noexcept
{
    if (! isPrepared() || numSamples <= 0)
        return;

    // The ring holds one sample less than its size: a longer block keeps only its newest samples.
    const auto wanted = std::min (numSamples, capacity - 1);
    const auto freeSpace = fifo.getFreeSpace();

    if (freeSpace < wanted)
        fifo.finishedRead (wanted - freeSpace);

    int start1, size1, start2, size2;
    fifo.prepareToWrite (wanted, start1, size1, start2, size2);

    // Should the reader have moved meanwhile, whatever fits is still the newest.
    auto source = numSamples - (size1 + size2);

    for (auto i = 0; i < size1; ++i, ++source)
        buffer[(size_t) (start1 + i)] = (left[source] + right[source]) * 0.5f;

    for (auto i = 0; i < size2; ++i, ++source)
        buffer[(size_t) (start2 + i)] = (left[source] + right[source]) * 0.5f;

    fifo.finishedWrite (size1 + size2);
}

int ScopeFifo::read (float* destination) noexcept
{
    if (destination == nullptr || ! isPrepared())
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToRead (maxSamplesPerRead, start1, size1, start2, size2);

    std::copy_n (buffer.data() + start1, size1, destination);
    std::copy_n (buffer.data() + start2, size2, destination + size1);
    fifo.finishedRead (size1 + size2);
    return size1 + size2;
}
} // namespace vantles
