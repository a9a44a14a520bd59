/*
 * Shows the selected entry's details in the browser's right column, laid out for the 280-pixel
 * width BrowseView::Impl gives it, and forwards the two buttons' clicks to onLoad and
 * onToggleFavourite. setEntry stores the entry pointer, which must stay valid while it is shown.
 * It loads the preview image from disk right away, so paint only draws it. paint draws the
 * heading, name and description, then the preview box and the signature grid; with no entry it
 * draws only a placeholder.
 */
#include "ui/DetailPanel.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/PresetPreview.h"

namespace vantles::ui::views
{
DetailPanel::DetailPanel()
    : loadButton (std::make_unique<AccentButton> ("LOAD")), starButton (std::make_unique<StarButton>())
{
    // NullCheckedInvocation skips an unset callback.
    loadButton->onClick = [this] { juce::NullCheckedInvocation::invoke (onLoad); };
    addAndMakeVisible (*loadButton);

    starButton->onClick = [this] { juce::NullCheckedInvocation::invoke (onToggleFavourite); };
    addAndMakeVisible (*starButton);
}

DetailPanel::~DetailPanel() = default;

void DetailPanel::setEntry (const presets::PresetEntry* newEntry, const juce::String& newCategoryName)
{
    entry = newEntry;
    categoryName = newCategoryName;
    // Cleared first, so an entry without a preview never shows the previous entry's image.
    previewImage = {};

    if (entry != nullptr)
    {
        const auto path = findPreviewFile (entry->previewSrc);

        // An empty path means no preview. A file that fails to load leaves an invalid image, which
        // paintPreviewBox draws as NO PREVIEW.
        if (path.isNotEmpty())
            previewImage = juce::ImageFileFormat::loadFrom (juce::File (path));
    }

    repaint();
}

void DetailPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);

    const auto captionFont = fonts::makeFont (fonts::spec (6));

    if (entry == nullptr)
    {
        g.setFont (captionFont);
        g.setColour (palette::textSecondary);
        g.drawText ("NO SELECTION", getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    const auto flagshipHeading = juce::String (juce::CharPointer_UTF8 ("FLAGSHIP \xc2\xb7 ")) + categoryName;
    g.setFont (captionFont);
    // Flagship entries get the signal colour and the prefixed heading; others show the category
    // name alone in the text colour.
    g.setColour (entry->flagship ? palette::signal : palette::text);
    g.drawText (fonts::styledText (6, entry->flagship ? flagshipHeading : categoryName), 24, 32, 232, 13,
                juce::Justification::centredLeft, true);

    g.setFont (fonts::makeFont (fonts::spec (9)));
    g.setColour (palette::textBright);
    g.drawText (entry->displayName, 24, 64, 232, 34, juce::Justification::centredLeft, true);

    g.setFont (fonts::makeFont (fonts::spec (3)));
    g.setColour (palette::text);
    // Wraps into at most three lines within the 60-pixel box.
    g.drawFittedText (entry->description, 24, 114, 232, 60, juce::Justification::topLeft, 3);

    paintPreviewBox (g);
    paintSignature (g);
}

void DetailPanel::paintPreviewBox (juce::Graphics& g)
{
    g.setColour (palette::well);
    g.fillRoundedRectangle (24.0f, 190.0f, 232.0f, 96.0f, 2.0f);
    g.setColour (palette::textMuted);
    // Offset by half a pixel and one pixel smaller, so the 1-pixel stroke falls on whole pixels
    // just inside the fill.
    g.drawRoundedRectangle (24.5f, 190.5f, 231.0f, 95.0f, 2.0f, 1.0f);

    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.setColour (palette::textSecondary);
    g.drawText ("SIGNAL PREVIEW", 36, 198, 200, 12, juce::Justification::centredLeft, true);

    const juce::Rectangle<int> imageArea (36, 214, 208, 64);

    // An image smaller than 208 × 64 is drawn at its own size, centred. A larger one is shrunk to
    // fit with its proportions kept.
    if (previewImage.isValid())
        g.drawImageWithin (previewImage, imageArea.getX(), imageArea.getY(), imageArea.getWidth(),
                           imageArea.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    else
        g.drawText ("NO PREVIEW", imageArea, juce::Justification::centred, true);
}

juce::Rectangle<int> DetailPanel::signatureCell (int pairIndex, int pairCount)
{
    // With 5 pairs: rows = 3 and rowHeight = max (20, 20) = 20, so pair 4 sits at (24, 342). With
    // 2 pairs there is one 60-pixel row.
    const auto rows = (pairCount + 1) / 2;
    const auto rowHeight = juce::jmax (20, 60 / juce::jmax (1, rows));
    return { 24 + 116 * (pairIndex % 2), 302 + rowHeight * (pairIndex / 2), 116, rowHeight };
}

void DetailPanel::paintSignature (juce::Graphics& g)
{
    // entry is not checked here; paint calls this only after its null check.
    const auto& pairs = entry->signature;
    const auto labelFont = fonts::makeFont (fonts::spec (6));
    const auto valueFont = fonts::makeFont (fonts::spec (5));

    for (int k = 0; k < (int) pairs.size(); ++k)
    {
        auto cell = signatureCell (k, (int) pairs.size());
        const auto& [label, value] = pairs[(size_t) k];

        g.setFont (labelFont);
        g.setColour (palette::textSecondary);
        // removeFromTop takes the label's strip out of cell, leaving the value the rest.
        g.drawText (fonts::styledText (6, label), cell.removeFromTop (11), juce::Justification::topLeft, true);

        g.setFont (valueFont);
        g.setColour (palette::textBright);
        g.drawText (value, cell, juce::Justification::topLeft, true);
    }
}

void DetailPanel::resized()
{
    // Placed below the signature grid, which ends at 362 when it has three rows or fewer.
    loadButton->setBounds (24, 386, 178, 46);
    starButton->setBounds (210, 386, 46, 46);
}
} // namespace vantles::ui::views
