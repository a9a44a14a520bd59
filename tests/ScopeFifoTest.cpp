/*
 * Tests the scope's sample ring: it ignores writes before prepare and reads into null, stores the
 * mean of left and right, keeps at most 4095 ready samples by dropping the oldest, and hands them
 * out in chunks of at most maxSamplesPerRead. A two-thread run checks that a reader draining while
 * the writer overflows sees counting values in order and ends on the newest sample.
 */
#include "processor/ScopeFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace
{
std::vector<float> ramp (int count, float first)
{
    std::vector<float> values ((size_t) count);
    std::iota (values.begin(), values.end(), first);
    return values;
}

// Reads until read returns 0, so the result holds everything ready, in order.
std::vector<float> drain (vantles::ScopeFifo& fifo)
{
    std::vector<float> all;
    float chunk[vantles::ScopeFifo::maxSamplesPerRead];

    while (const auto n = fifo.read (chunk))
    {
        EXPECT_LE (n, vantles::ScopeFifo::maxSamplesPerRead);
        all.insert (all.end(), chunk, chunk + n);
    }

    return all;
}
} // namespace

TEST (ScopeFifo, ReadsNothingBeforePrepareOrIntoNull)
{
    vantles::ScopeFifo fifo;
    const auto block = ramp (16, 0.0f);
    // Before prepare the write is dropped, so the following read finds nothing.
    fifo.write (block.data(), block.data(), 16);
    float destination[vantles::ScopeFifo::maxSamplesPerRead];
    EXPECT_EQ (fifo.read (destination), 0);

    fifo.prepare();
    fifo.write (block.data(), block.data(), 16);
    // A null destination reads nothing and consumes nothing: all 16 samples are still ready.
    EXPECT_EQ (fifo.read (nullptr), 0);
    EXPECT_EQ (fifo.getNumReady(), 16);
}

TEST (ScopeFifo, WritesTheMeanOfBothSides)
{
    vantles::ScopeFifo fifo;
    fifo.prepare();
    const float left[] = { 1.0f, -1.0f, 0.5f };
    const float right[] = { 0.0f, -1.0f, 0.25f };
    fifo.write (left, right, 3);
    EXPECT_EQ (drain (fifo), (std::vector<float> { 0.5f, -1.0f, 0.375f }));
}

TEST (ScopeFifo, DropsTheOldestToKeepTheNewest)
{
    struct Case
    {
        int unread, block, expectedReady;
        float expectedFirst;
    };

    // Samples count up across both writes, so the first one read tells how many were dropped.
    const Case cases[] = {
        { 4000, 512, 4095, 417.0f },
        { 0, 4095, 4095, 0.0f },
        { 100, 5000, 4095, 1005.0f },
        { 3000, 1095, 4095, 0.0f },
        { 3000, 1096, 4095, 1.0f },
    };

    // Worked cases: 4000 + 512 = 4512 written with 4095 kept, so the first read is 4512 - 4095 =
    // 417; 100 + 5000 starts at 1005; 3000 + 1095 fits exactly, and one sample more drops sample
    // 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.unread) + " unread, block " + std::to_string (c.block));
        vantles::ScopeFifo fifo;
        fifo.prepare();
        // Move the positions first, so the writes wrap around the end of the ring.
        const auto warmUp = ramp (1000, 0.0f);
        // 1000 samples written and drained leave both positions at 1000 with nothing ready.
        fifo.write (warmUp.data(), warmUp.data(), 1000);
        drain (fifo);

        const auto first = ramp (c.unread, 0.0f);
        const auto second = ramp (c.block, (float) c.unread);
        fifo.write (first.data(), first.data(), c.unread);
        fifo.write (second.data(), second.data(), c.block);
        EXPECT_EQ (fifo.getNumReady(), c.expectedReady);

        const auto read = drain (fifo);
        ASSERT_EQ ((int) read.size(), c.expectedReady);
        EXPECT_EQ (read.front(), c.expectedFirst);
        EXPECT_EQ (read.back(), (float) (c.unread + c.block - 1));
        // The survivors form one unbroken run, so dropping removes only from the front.
        EXPECT_EQ (read, ramp (c.expectedReady, c.expectedFirst));
    }
}

namespace
{
struct OverflowRun
{
    int reads = 0, faults = 0, written = 0;
    float lastRead = -1.0f;
    std::string firstFault;
};

// One writer thread counts up as fast as it can, to a value floats still hold exactly, while this thread drains.
OverflowRun readWhileTheWriterOverflows()
{
    vantles::ScopeFifo fifo;
    fifo.prepare();
    std::atomic<bool> writing { true };
    OverflowRun run;

    std::thread writer (
        [&fifo, &writing, &run]
        {
            constexpr int largestBlock = 700;
            std::vector<float> block ((size_t) largestBlock);

            // Block sizes vary so the positions wrap anywhere.
            for (auto i = 0; run.written < (1 << 24) - largestBlock; ++i)
            {
                // Sizes 1 + (i * 37) % 700 run from 1 to 700, so every value written stays below
                // 2^24, where floats still hold each integer exactly.
                const auto size = 1 + (i * 37) % largestBlock;
                std::iota (block.begin(), block.begin() + size, (float) run.written);
                fifo.write (block.data(), block.data(), size);
                run.written += size;
            }

            writing = false;
        });

    float chunk[vantles::ScopeFifo::maxSamplesPerRead];

    for (;;)
    {
        // The writer flag is read before the read, so an empty read after the writer finished
        // means the ring is drained, not that samples are still arriving.
        const auto writerDone = ! writing.load();
        const auto n = fifo.read (chunk);

        if (n == 0)
        {
            if (writerDone)
                break;

            continue;
        }

        ++run.reads;
        // Samples may be dropped between chunks, so a chunk need only start above the last value
        // read; within a chunk values must step by exactly 1.
        auto inOrder = chunk[0] > run.lastRead;

        for (auto i = 1; i < n; ++i)
            inOrder = inOrder && chunk[i] == chunk[i - 1] + 1.0f;

        if (! inOrder && run.faults++ == 0)
            run.firstFault = "read " + std::to_string (run.reads) + " of " + std::to_string (n) + " from "
                             + std::to_string (chunk[0]) + " after " + std::to_string (run.lastRead);

        run.lastRead = chunk[n - 1];
    }

    writer.join();
    EXPECT_EQ (fifo.getNumReady(), 0);
    return run;
}
} // namespace

TEST (ScopeFifo, ReadsInOrderWhileTheWriterOverflowsTheRing)
{
    // Repeated for a while, as the two threads meet at the wrong moment only now and then.
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds (300);

    for (auto round = 1; round == 1 || std::chrono::steady_clock::now() < stopAt; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto run = readWhileTheWriterOverflows();
        EXPECT_EQ (run.faults, 0) << run.firstFault;
        EXPECT_GT (run.reads, 0);
        EXPECT_EQ (run.lastRead, (float) (run.written - 1)); // the newest sample is never lost
    }
}
