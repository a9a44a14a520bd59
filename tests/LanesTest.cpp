#include "engine/Lanes.h"

#include <gtest/gtest.h>

namespace vantles::engine
{
namespace
{
    TEST (LanesTest, MaskReductionsSeeEveryLane)
    {
        // Every combination of lanes that hold, as comparisons give them.
        for (int bits = 0; bits < 16; ++bits)
        {
            SCOPED_TRACE (bits);
            const auto holding = [bits] (int lane) { return (bits >> lane & 1) != 0 ? 1.0f : 0.0f; };
            const auto m = Lanes { holding (0), holding (1), holding (2), holding (3) } > 0.5f;

            EXPECT_EQ (laneBits (m), bits);
            EXPECT_EQ (anyOf (m), bits != 0);
            EXPECT_EQ (allOf (m), bits == 15);
        }
    }
} // namespace
} // namespace vantles::engine
