/*
 * Tests the preset detail panel: where its signature cells sit, when it loads a preview image,
 * when it draws the preview box, what its buttons report, and the shape of the star button. The
 * fixture writes a decodable 40 by 20 PNG and a text file posing as PNG into a temporary
 * presets/previews folder. It then makes that folder the working directory, so preview names are
 * resolved from it, and restores the earlier directory on teardown.
 */
#include "ui/DetailPanel.h"

#include "ClickButton.h"
#include "TemporaryFolder.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using vantles::presets::PresetEntry;
using vantles::ui::views::DetailPanel;
using vantles::ui::views::StarButton;

namespace
{
class DetailPanelTest : public ::testing::Test
{
protected:
    DetailPanelTest()
    {
        panel.setBounds (820, 0, 280, 680);

        const auto previews = folder.makeFolder ("presets/previews");
        juce::Image image (juce::Image::RGB, 40, 20, true);
        juce::FileOutputStream stream (previews.getChildFile ("good.png"));
        juce::PNGImageFormat().writeImageToStream (image, stream);
        previews.getChildFile ("bad.png").replaceWithText ("not an image");

        // The current directory is saved before it changes, so the destructor can put it back.
        previous = juce::File::getCurrentWorkingDirectory();
        folder.folder.setAsCurrentWorkingDirectory();
    }

    ~DetailPanelTest() override { previous.setAsCurrentWorkingDirectory(); }

    static PresetEntry entryWithPreview (const juce::String& previewSrc)
    {
        return { "murk.xml", "murk", false, "Dark reese.", {}, previewSrc, true };
    }

    // The snapshot is taken at scale 1, so pixel coordinates match the panel's bounds.
    juce::Image snapshot() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    vantles::test::TemporaryFolder folder;
    juce::File previous;
    DetailPanel panel;
};
} // namespace

TEST_F (DetailPanelTest, SignatureCells)
{
    struct Case { int pair, pairs; juce::Rectangle<int> cell; };
    // The cells form two columns 116 wide, at x 24 and x 140. Pairs fill them in rows starting at
    // y 302. From the cases, 60 pixels are shared among ceil(pairs / 2) rows, but a row is never
    // under 20. Three pairs make two rows of 30, so pair 2 sits at y 332. Eight pairs make four
    // rows of 20, so pair 7 sits at y 302 + 3 * 20 = 362.
    const Case cases[] = {
        { 0, 6, { 24, 302, 116, 20 } }, { 1, 6, { 140, 302, 116, 20 } }, { 2, 6, { 24, 322, 116, 20 } },
        { 5, 6, { 140, 342, 116, 20 } }, { 0, 1, { 24, 302, 116, 60 } }, { 2, 3, { 24, 332, 116, 30 } },
        { 3, 4, { 140, 332, 116, 30 } }, { 7, 8, { 140, 362, 116, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pair) + " of " + juce::String (c.pairs));
        EXPECT_EQ (DetailPanel::signatureCell (c.pair, c.pairs), c.cell);
    }

    // One pair leaves a 49-pixel value area below its 11-pixel label.
    EXPECT_EQ (DetailPanel::signatureCell (0, 1).getHeight() - 11, 49);
}

TEST_F (DetailPanelTest, PreviewImageIsLoadedWhenFoundAndDecodable)
{
    const auto good = entryWithPreview ("good.png");
    const auto bad = entryWithPreview ("bad.png");
    const auto none = entryWithPreview ({});
    const auto missing = entryWithPreview ("missing.png");

    panel.setEntry (&good, "BASS");
    EXPECT_TRUE (panel.previewImage.isValid());
    EXPECT_EQ (panel.previewImage.getWidth(), 40);
    EXPECT_EQ (panel.categoryName, "BASS");

    // Each case loads the good entry first, so a stale image from it would show up as a failure.
    for (const auto* entry : { &bad, &none, &missing })
    {
        SCOPED_TRACE (entry->previewSrc);
        panel.setEntry (&good, "BASS");
        panel.setEntry (entry, "BASS");
        EXPECT_EQ (panel.entry, entry);
        EXPECT_FALSE (panel.previewImage.isValid());
    }

    panel.setEntry (&good, "BASS");
    panel.setEntry (nullptr, {});
    EXPECT_EQ (panel.entry, nullptr);
    EXPECT_FALSE (panel.previewImage.isValid());
}

TEST_F (DetailPanelTest, PreviewBoxOnlyWithAnEntry)
{
    const auto entry = entryWithPreview ({});
    // With no entry the point inside the preview area shows the background; with an entry it shows
    // the well colour.
    EXPECT_EQ (snapshot().getPixelAt (30, 250), vantles::ui::palette::background);

    panel.setEntry (&entry, "BASS");
    EXPECT_EQ (snapshot().getPixelAt (30, 250), vantles::ui::palette::well);
}

TEST_F (DetailPanelTest, ButtonsReportAndTheStarKeepsItsState)
{
    EXPECT_EQ (panel.loadButton->getBounds(), juce::Rectangle<int> (24, 386, 178, 46));
    EXPECT_EQ (panel.starButton->getBounds(), juce::Rectangle<int> (210, 386, 46, 46));
    EXPECT_EQ (panel.loadButton->getButtonText(), "LOAD");
    EXPECT_EQ (panel.starButton->getName(), "favourite");
    EXPECT_TRUE (panel.starButton->isToggleable());

    int loads = 0, toggles = 0;
    // These clicks come before any callback is set; the counts below show they reach nothing.
    vantles::test::clickButton (*panel.loadButton);
    vantles::test::clickButton (*panel.starButton);

    panel.onLoad = [&loads] { ++loads; };
    panel.onToggleFavourite = [&toggles] { ++toggles; };
    vantles::test::clickButton (*panel.loadButton);
    vantles::test::clickButton (*panel.starButton);

    EXPECT_EQ (loads, 1);
    EXPECT_EQ (toggles, 1);
    // After two clicks on the star in all, its toggle state is expected to be off.
    EXPECT_FALSE (panel.starButton->getToggleState());
}

TEST (StarButton, FivePointsWithTheFirstStraightUp)
{
    // The star is centred at 23,23 with an outer radius of 10, so its top point is at y 13. The
    // side points at 72 degrees from the top make the width 20 cos 18 degrees. The lower points
    // make the bottom 23 + 10 cos 36 degrees.
    const auto star = StarButton::makeStar ({ 23.0f, 23.0f });
    const auto bounds = star.getBounds();

    EXPECT_NEAR (bounds.getY(), 13.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getCentreX(), 23.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getWidth(), 20.0f * std::cos (0.1f * juce::MathConstants<float>::pi), 1.0e-4f);
    EXPECT_NEAR (bounds.getBottom(), 23.0f + 10.0f * std::cos (0.2f * juce::MathConstants<float>::pi), 1.0e-4f);
    EXPECT_TRUE (star.contains (23.0f, 23.0f));
    EXPECT_FALSE (star.contains (23.0f - 7.0f, 23.0f - 7.0f)); // between two points
}
