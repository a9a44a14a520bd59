/*
 * Drives the modulation matrix slide-out over a processor in its default state. It checks the
 * layout, what each of the four routing rows shows, and which parameters each interaction writes.
 * Writes and their counts come from the shared fixture. Rows pick up parameter changes only when
 * ParameterWatch::deliverPendingChanges runs, so every test calls deliver before reading what a
 * row shows after a write. It also covers writes from another thread, a full state restore, and a
 * slide-out destroyed while a change is pending.
 */
#include "ui/widgets/MatrixSlideOut.h"
#include "ClickButton.h"
#include "ModulationSlotFixture.h"
#include "ui/widgets/ModulationSources.h"

#include <thread>

using namespace vantles::test;
using vantles::ui::ParameterWatch;
using vantles::ui::widgets::MatrixSlideOut;
using vantles::ui::widgets::RoutingRow;
namespace matrix = vantles::ui::matrix;

namespace
{
// Destination indexes into the destination choice list, followed by source indexes into the source
// list.
constexpr int amp = 3, cutoff = 1, resonance = 14, noiseLevel = 20;
constexpr int velocity = 1, modWheel = 3, lfo = 5, dcw2 = 7;

/** What a row shows: source text (empty when hidden), destination text, amount, LIN on, EXP on, dot. */
struct Shown
{
    juce::String source, destination;
    float amount;
    bool lin, exp, filled;

    bool operator== (const Shown& other) const
    {
        // Amounts are compared within 1e-5 because they come back through float parameter round
        // trips.
        return source == other.source && destination == other.destination && std::abs (amount - other.amount) < 1.0e-5f
               && lin == other.lin && exp == other.exp && filled == other.filled;
    }
};

// Lets gtest print a Shown value in failure messages instead of raw bytes.
void PrintTo (const Shown& s, std::ostream* os)
{
    *os << "{" << s.source << ", " << s.destination << ", " << s.amount << ", " << s.lin << ", " << s.exp << ", "
        << s.filled << "}";
}

/** A slide-out over a processor in its default state, at its size in the editor. */
class SlideOut : public ModulationSlotFixture
{
protected:
    // 1068 by 320 is the size the slide-out has in the editor; the layout expectations depend on
    // it.
    SlideOut() { slideOut.setSize (1068, 320); }

    // Tests count slots from 1, the slide-out's rows from 0.
    RoutingRow& row (int slot) { return slideOut.getRow (slot - 1); }

    // Pushes queued parameter changes to every watcher. Until this runs, rows keep showing the old
    // values.
    static void deliver() { ParameterWatch::deliverPendingChanges(); }

    Shown shown (int slot)
    {
        auto& r = row (slot);
        // The filled dot counts only when the row is active, not empty, and its amount bar is
        // visible.
        return { r.sourceButton.isVisible() ? r.sourceButton.getButtonText() : juce::String(),
                 r.destinationBox.getText(),
                 r.getAmount(),
                 r.linCell->getToggleState(),
                 r.expCell->getToggleState(),
                 r.isActive() && ! r.isEmpty() && r.amountBar.isVisible() };
    }

    // Declared after the fixture base, so the processor it watches already exists when it is
    // built.
    MatrixSlideOut slideOut { processor };
};
} // namespace

TEST_F (SlideOut, TheDefaultStateShowsVelocityToAmpAndThreeEmptyRows)
{
    // The default state routes velocity to amp at 0.5 with the LIN curve in slot 1.
    EXPECT_EQ (shown (1), (Shown { "VEL", "amp", 0.5f, true, false, true }));

    for (const auto slot : { 2, 3, 4 })
    {
        SCOPED_TRACE (slot);
        // Empty rows hide the source button, show "--" as destination, and keep LIN lit.
        EXPECT_EQ (shown (slot), (Shown { "", "--", 0.0f, true, false, false }));
        EXPECT_FALSE (row (slot).amountBar.isVisible());
        EXPECT_EQ (row (slot).getSlotNumber(), slot);
    }

    // written() lists the parameters changed since the last reset. It stays empty, so constructing
    // rows only reads state.
    EXPECT_TRUE (written().isEmpty()) << "building the rows writes nothing";
}

TEST_F (SlideOut, LaysOutTitleCloseButtonAndRowsAtTheEditorsSize)
{
    // Margins are 16 on each side. The title is 1068 - 32 - 28 = 1008 wide, leaving the 28-pixel
    // close button at 1024.
    EXPECT_EQ (slideOut.title.getBounds(), juce::Rectangle<int> (16, 16, 1008, 28));
    EXPECT_EQ (slideOut.closeButton.getBounds(), juce::Rectangle<int> (1024, 16, 28, 28));

    // Rows start at y 52 and step by 68, each 60 tall with an 8-pixel gap. The last row is cut to
    // 48 so it ends at 320 - 16 = 304.
    const juce::Rectangle<int> expected[] = {
        { 16, 52, 1036, 60 }, { 16, 120, 1036, 60 }, { 16, 188, 1036, 60 }, { 16, 256, 1036, 48 }
    };

    for (auto slot = 1; slot <= 4; ++slot)
        EXPECT_EQ (row (slot).getBounds(), expected[slot - 1]) << slot;

    // Shrunk to 600 by 150, row 2 keeps y 120 but only reaches 150 - 16 = 134, so it is 14 tall.
    // Row 3 gets nothing.
    slideOut.setSize (600, 150);
    EXPECT_EQ (row (2).getBounds(), juce::Rectangle<int> (16, 120, 568, 14)) << "what is left";
    EXPECT_EQ (row (3).getHeight(), 0);
}

TEST_F (SlideOut, HasItsTitleAndCloseButton)
{
    EXPECT_EQ (slideOut.title.getText(), "MODULATION MATRIX");
    auto clicksOnTitle = true, clicksOnChildren = true;
    // The title ignores clicks so they reach what lies beneath it.
    slideOut.title.getInterceptsMouseClicks (clicksOnTitle, clicksOnChildren);
    EXPECT_FALSE (clicksOnTitle);
    EXPECT_EQ (slideOut.closeButton.getButtonText(), juce::String::fromUTF8 ("\xe2\x9c\x95"));

    auto closed = 0;
    slideOut.onClose = [&closed] { ++closed; };
    // Closing only calls onClose, once, and writes no parameter.
    clickButton (slideOut.closeButton);
    EXPECT_EQ (closed, 1);
    EXPECT_TRUE (written().isEmpty());
}

TEST_F (SlideOut, DestinationBoxesListTheDestinationsInParameterOrder)
{
    const auto& destinations = dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, "mod2Dest")).choices;
    // The list comes from slot 2's destination parameter, so the boxes must mirror the processor's
    // own choices.
    ASSERT_EQ (destinations.size(), 23);

    for (auto slot = 1; slot <= 4; ++slot)
    {
        auto& box = row (slot).destinationBox;
        ASSERT_EQ (box.getNumItems(), 23) << slot;

        for (auto k = 0; k < 23; ++k)
        {
            // Item ids are list index + 1 because a combo box reserves id 0 for no selection.
            EXPECT_EQ (box.getItemId (k), k + 1);
            EXPECT_EQ (box.getItemText (k), destinations[k]);
        }
    }
}

TEST_F (SlideOut, TheSourceMenuTicksTheCurrentSourceAndWritesOneGesture)
{
    // Menu for slot 1: eight items with ids index + 1, and only the current source (velocity)
    // ticked.
    const auto menu = slideOut.createSourceMenu (1);
    auto index = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
    {
        const auto& item = it.getItem();
        EXPECT_EQ (item.itemID, index + 1);
        EXPECT_EQ (item.text, matrix::shortSourceLabels[index]);
        EXPECT_EQ (item.isTicked, index == velocity) << item.text;
    }

    EXPECT_EQ (index, 8);

    // Item id lfo + 1 selects source 5 with one write to slot 1's source. The row reads LFO1 only
    // after delivery.
    slideOut.handleSourceMenuResult (1, lfo + 1);
    EXPECT_EQ (source (1), lfo);
    EXPECT_EQ (written(), juce::StringArray { "mod1Source" });
    deliver();
    EXPECT_EQ (shown (1), (Shown { "LFO1", "amp", 0.5f, true, false, true }));

    resetCounts();
    // Id 0 means the menu was dismissed, and id 9 is past the eight items; neither writes
    // anything.
    slideOut.handleSourceMenuResult (1, 0);
    slideOut.handleSourceMenuResult (1, 9);
    EXPECT_TRUE (written().isEmpty()) << "dismissed, or no such item";

    // Id 1 is source 0, OFF. The row empties but still reports the stored 0.5 amount.
    slideOut.handleSourceMenuResult (1, 1);
    EXPECT_EQ (written(), juce::StringArray { "mod1Source" });
    deliver();
    EXPECT_EQ (shown (1), (Shown { "", "--", 0.5f, true, false, false })) << "OFF empties the row";
}

TEST_F (SlideOut, ChoosingADestinationWritesOneGesture)
{
    setSlot (2, modWheel, cutoff, 0.3f);
    deliver();

    // Synchronous notification, so the destination write happens inside this call and can be
    // checked at once.
    row (2).destinationBox.setSelectedId (resonance + 1, juce::sendNotificationSync);

    EXPECT_EQ (destination (2), resonance);
    EXPECT_EQ (written(), juce::StringArray { "mod2Dest" });
    deliver();
    EXPECT_EQ (shown (2), (Shown { "MWHL", "resonance", 0.3f, true, false, true }));
}

TEST_F (SlideOut, CurveCellsWriteOnlyAChange)
{
    struct Case
    {
        int curve;
        bool clickExp;
        juce::StringArray writes;
        int after;
    };

    // Clicking the cell for the curve already in force writes nothing. Clicking the other cell
    // writes the curve once.
    const Case cases[] = {
        { 0, true, { "matrix1Curve" }, 1 },
        { 1, true, {}, 1 },
        { 1, false, { "matrix1Curve" }, 0 },
        { 0, false, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.curve) + (c.clickExp ? " EXP" : " LIN"));
        setSlot (1, velocity, amp, 0.5f, c.curve);
        deliver();

        // The curve cells are held by pointer.
        clickButton (c.clickExp ? *row (1).expCell : *row (1).linCell);
        EXPECT_EQ (written(), c.writes);
        EXPECT_EQ (curve (1), c.after);

        deliver();
        EXPECT_EQ (row (1).linCell->getToggleState(), c.after == 0);
        EXPECT_EQ (row (1).expCell->getToggleState(), c.after == 1);
    }
}

TEST_F (SlideOut, DraggingOnTheAmountBarIsOneGesture)
{
    setSlot (3, lfo, cutoff, 0.2f);
    deliver();

    // Row 3's track: 156 pixels from x = 364; 78 pixels move the amount by half the range.
    auto& r = row (3);
    r.mouseDown (mouseAt (r, { 450.0f, 30.0f }));
    r.mouseDrag (mouseAt (r, { 420.0f, 30.0f }));
    r.mouseDrag (mouseAt (r, { 411.0f, 30.0f }));
    r.mouseUp (mouseAt (r, { 411.0f, 30.0f }));

    EXPECT_NEAR (amount (3), -0.3f, 1.0e-6f);
    EXPECT_EQ (written(), juce::StringArray { "mod3Amount" });
    // Each of the two drags writes, but the press does not. written() names the parameter once, as
    // one gesture.
    EXPECT_EQ (counters["mod3Amount"]->changes, 2) << "the press writes nothing";

    deliver();
    EXPECT_EQ (shown (3), (Shown { "LFO1", "cutoff", -0.3f, true, false, true }));
}

TEST_F (SlideOut, ClearingARowKeepsItsDestinationForTheNextRouting)
{
    // Clearing zeroes the amount before the source, and leaves the destination parameter
    // untouched.
    clickButton (row (1).clearButton);

    EXPECT_EQ (source (1), 0);
    EXPECT_EQ (amount (1), 0.0f);
    EXPECT_EQ (destination (1), amp) << "the destination stays";
    EXPECT_EQ (written(), juce::StringArray ({ "mod1Amount", "mod1Source" }));

    deliver();
    EXPECT_EQ (shown (1), (Shown { "", "--", 0.0f, true, false, false }));

    // Assigning anything to amp reuses slot 1, whose destination never changed: the row shows it again.
    ASSERT_TRUE (matrix::assignSource (state, dcw2, amp));
    deliver();
    EXPECT_EQ (source (2), 0);
    EXPECT_EQ (shown (1), (Shown { "DCW2", "amp", 0.35f, true, false, true }));
}

TEST_F (SlideOut, ChangesFromAnotherThreadReachTheRowsOnlyOnTheMessageThread)
{
    // Writes from a non-message thread only queue changes. After join, the rows must still show
    // the old state.
    std::thread automation (
        [this]
        {
            setPlain (processor, "mod4Source", (float) dcw2);
            setPlain (processor, "mod4Dest", (float) noiseLevel);
            setPlain (processor, "mod4Amount", -0.4f);
            setPlain (processor, "matrix4Curve", 1.0f);
            setPlain (processor, "mod1Amount", 0.9f);
        });
    automation.join();

    EXPECT_EQ (shown (4), (Shown { "", "--", 0.0f, true, false, false })) << "nothing touched off the message thread";
    EXPECT_EQ (shown (1).amount, 0.5f);

    deliver();
    // Curve 1 lights EXP and unlights LIN.
    EXPECT_EQ (shown (4), (Shown { "DCW2", "noise level", -0.4f, false, true, true }));
    EXPECT_EQ (shown (1), (Shown { "VEL", "amp", 0.9f, true, false, true }));
}

TEST_F (SlideOut, AStateRestoreRefreshesEveryRow)
{
    // Edits the saved state document directly. It turns slot 1 off and routes slot 3 mod wheel to
    // resonance at full amount, then restores it through the preset path.
    auto document = processor.createStateXml();

    for (auto* param : document->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");

        if (id == "mod1Source")
            param->setAttribute ("value", 0.0);
        else if (id == "mod3Source")
            param->setAttribute ("value", (double) modWheel);
        else if (id == "mod3Dest")
            param->setAttribute ("value", (double) resonance);
        else if (id == "mod3Amount")
            param->setAttribute ("value", 1.0);
    }

    processor.applyPresetState (*document);
    deliver();

    // Slot 1's amount stays 0.5 in the document, but with source 0 the row shows empty.
    EXPECT_EQ (shown (1), (Shown { "", "--", 0.5f, true, false, false }));
    EXPECT_EQ (shown (3), (Shown { "MWHL", "resonance", 1.0f, true, false, true }));
}

TEST_F (SlideOut, AChangeArrivingAfterTheSlideOutIsGoneIsDropped)
{
    // A second slide-out is destroyed while a change is queued. Delivery must skip it and still
    // update the surviving one.
    auto another = std::make_unique<MatrixSlideOut> (processor);
    setPlain (processor, "mod2Source", (float) lfo);
    another.reset();

    deliver();
    EXPECT_EQ (shown (2).source, "LFO1") << "the remaining slide-out still follows";
}
