/*
 * Checks the source tables. The seven modulation sources map from their text ids to indices 1 to
 * 7. Each index picks a menu label, a short label and a palette colour. The menu labels start at
 * index 1 and so are read at index minus one, while the short labels keep OFF at index 0. Any
 * other id, including ones that differ only in case or spacing, maps to 0 and the plain signal
 * colour.
 */
#include "ui/widgets/ModulationSources.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

TEST (ModulationSources, IdentifiersLabelsAndColoursFollowTheSourceIndex)
{
    struct Case
    {
        const char* id;
        int index;
        const char* menuLabel;
        const char* shortLabel;
        juce::Colour colour;
    };

    const Case cases[] = {
        {"velocity", 1, "Velocity", "VEL", palette::sourceVelocity},
        {"key", 2, "Key", "KEY", palette::sourceKey},
        {"modwheel", 3, "Mod wheel", "MWHL", palette::sourceModWheel},
        {"aftertouch", 4, "Aftertouch", "AT", palette::sourceAftertouch},
        {"lfo1", 5, "LFO 1", "LFO1", palette::sourceLfo},
        {"dcw1Env", 6, "DCW env osc 1", "DCW1", palette::sourceDcw1},
        {"dcw2Env", 7, "DCW env osc 2", "DCW2", palette::sourceDcw2},
    };

    const auto menuLabels = matrix::sourceMenuLabels();
    ASSERT_EQ (menuLabels.size(), 7);
    // One more short label than menu labels: the extra is OFF at index 0.
    ASSERT_EQ (matrix::shortSourceLabels.size(), 8);
    EXPECT_EQ (matrix::shortSourceLabels[0], "OFF");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (widgets::sourceIndexFromId (c.id), c.index);
        // A var holding the text id resolves the same way as the plain id.
        EXPECT_EQ (widgets::sourceIndexFromDescription (juce::var (c.id)), c.index);
        EXPECT_EQ (menuLabels[c.index - 1], c.menuLabel);
        EXPECT_EQ (matrix::shortSourceLabels[c.index], c.shortLabel);
        EXPECT_EQ (widgets::sourceColour (c.id), c.colour);
    }
}

TEST (ModulationSources, AnythingElseIsNoSource)
{
    for (const auto* id : {"", "LFO1", "Velocity", "off", "lfo 1", "mod wheel", "dcw1env"})
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (widgets::sourceIndexFromId (id), 0);
        EXPECT_EQ (widgets::sourceColour (id), palette::signal);
    }

    // Integers pass unchanged; callers reject what lies outside 1..7.
    EXPECT_EQ (widgets::sourceIndexFromDescription (juce::var (9)), 9);
    EXPECT_EQ (widgets::sourceIndexFromDescription (juce::var (3)), 3);
    // A var holding a double is not read as an index, even when its value is whole.
    EXPECT_EQ (widgets::sourceIndexFromDescription (juce::var (2.0)), 0);
    EXPECT_EQ (widgets::sourceIndexFromDescription (juce::var()), 0);
}
