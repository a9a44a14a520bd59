#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace vantles::test
{
/** One row of a layout table: a child and the bounds it must have. */
struct PlacedChild
{
    const char* name;
    const juce::Component& child;
    juce::Rectangle<int> bounds;
};

/** Checks every row of the table, naming the child of any row that differs. */
inline void expectLayout (std::initializer_list<PlacedChild> table)
{
    for (const auto& row : table)
        EXPECT_EQ (row.child.getBounds(), row.bounds) << row.name;
}
} // namespace vantles::test
