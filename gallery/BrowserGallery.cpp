/*
 * Renders reference pictures of the preset browser. A section registered at static initialisation
 * builds a fresh Browser (look-and-feel, processor and view) for each scene. It drives the view's
 * inner Impl through sidebar selection, search, selection moves, sort toggling and hover indices,
 * then writes the view under the scene's name. One scene uses a hand-built catalogue with
 * over-long texts and an unavailable entry, with the working directory set to a temporary folder
 * that holds a generated preview image. Buttons are painted alone in normal, over and down states,
 * plus the star toggled on.
 */
#include "Gallery.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/BrowseViewImpl.h"
#include "ui/Palette.h"
#include "ui/VantlesLookAndFeel.h"

using namespace vantles::ui;
using vantles::presets::Catalogue;
using vantles::presets::PresetEntry;

namespace
{
// Paints a waveform strip to stand in for a preview image, and returns the folder that holds it as
// "presets/previews/<name>".
juce::File writePreviewImage (const juce::String& name, int width, int height)
{
    // The root lives under the system temp folder, and the caller makes it the working directory
    // while the long-text browser exists.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantles-gallery");
    const auto file = root.getChildFile ("presets/previews").getChildFile (name);
    file.getParentDirectory().createDirectory();

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff14181c));
    juce::Path wave;

    for (int x = 0; x < width; ++x)
    {
        // Three full cycles span the width: at x = width / 2 the phase is 3π.
        const auto phase = (float) x / (float) width * juce::MathConstants<float>::twoPi * 3.0f;
        // The inner sine bends the wave's shape; because the outer sine stays within ±1, y stays
        // between 0.1 and 0.9 of the height.
        const auto y = (float) height * (0.5f - 0.4f * std::sin (phase + 0.6f * std::sin (2.0f * phase)));
        // The first column starts the path, and every later column extends it.
        x == 0 ? wave.startNewSubPath (0.0f, y) : wave.lineTo ((float) x, y);
    }

    g.setColour (palette::signal);
    g.strokePath (wave, juce::PathStrokeType (2.0f));

    // Any earlier image is removed first, since JUCE's FileOutputStream appends to a file that
    // already exists.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return root;
}

Catalogue longTextCatalogue()
{
    Catalogue catalogue;
    catalogue.categories.push_back ({ "long", "VERY LONG CATEGORY NAME THAT ELIDES", 3, {} });
    auto& entries = catalogue.categories[0].entries;

    // One available entry with a preview image, a name and description too long for their places,
    // and six signature pairs whose values overflow their cells.
    PresetEntry longEntry { "acid.xml", "a preset name far too long for any column", true,
                            "A description that runs on and on, much longer than the detail panel's three lines can "
                            "hold, so the last line has to give way before the text is done: it goes on still further "
                            "about filters and envelopes.",
                            {}, "long.png", true };

    for (const auto* label : { "detune", "cutoff", "drive", "reso", "lfo", "glide" })
        longEntry.signature.push_back ({ label, "a value too long for its cell" });

    entries.push_back (longEntry);
    entries.push_back ({ "missing.xml", "unavailable entry", false, "Its document is not embedded, so it is dimmed.",
                         { { "DRIVE", "0.4" } }, {}, false });
    entries.push_back ({ "murk.xml", "murk", true, "Dark detuned reese.", { { "CUTOFF", "220 Hz" } }, {}, true });
    return catalogue;
}

void search (views::PresetList& list, const juce::String& text)
{
    // Sending the change notification makes the list filter as it would for typing. Running the
    // message loop for 20 ms lets any asynchronous work that the change started finish before the
    // picture is taken.
    list.searchBox->setText (text, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

views::BrowseView::Impl& implOf (views::BrowseView& view)
{
    // Precondition: the view's first child is its Impl; the result is dereferenced without a
    // check.
    return *dynamic_cast<views::BrowseView::Impl*> (view.getChildComponent (0));
}

struct Browser
{
    // Members are built in declaration order, so the processor exists before the view that takes
    // it.
    explicit Browser (const Catalogue& catalogueToShow) : view (processor, catalogueToShow)
    {
        view.setLookAndFeel (&lookAndFeel);
        view.setBounds (0, 0, 1100, 680);
    }

    // The view's look-and-feel pointer is cleared in the destructor body, before any member is
    // destroyed.
    ~Browser() { view.setLookAndFeel (nullptr); }

    views::BrowseView::Impl& impl() { return implOf (view); }

    VantlesLookAndFeel lookAndFeel;
    VantlesAudioProcessor processor;
    views::BrowseView view;
};

void paintButtons (vantles::gallery::Writer& w)
{
    VantlesLookAndFeel lookAndFeel;

    views::AccentButton load ("LOAD");
    load.setSize (178, 46);
    views::HairBorderButton sort (views::PresetList::sortButtonText (false));
    sort.setSize (89, 36);
    views::StarButton star;
    star.setSize (46, 46);

    const std::pair<juce::Button::ButtonState, const char*> states[] = {
        { juce::Button::buttonNormal, "normal" }, { juce::Button::buttonOver, "over" }, { juce::Button::buttonDown, "down" }
    };

    for (const auto& [state, name] : states)
    {
        // All three buttons take the same state, so each state yields a matching set of three
        // pictures.
        for (juce::Button* button : { (juce::Button*) &load, (juce::Button*) &sort, (juce::Button*) &star })
            button->setState (state);

        w.write (load, juce::String ("browser-load-") + name, palette::background);
        w.write (sort, juce::String ("browser-sort-") + name, palette::background);
        w.write (star, juce::String ("browser-star-") + name, palette::background);
    }

    // The star goes back to normal so the "on" picture shows only its toggle state, not the down
    // state left by the loop.
    star.setState (juce::Button::buttonNormal);
    star.setToggleState (true, juce::dontSendNotification);
    w.write (star, "browser-star-on", palette::background);
}
} // namespace

static vantles::gallery::Section section ("browser", [] (vantles::gallery::Writer& w)
{
    // Every scene except the long-text one shares this loaded catalogue, but each gets its own
    // Browser so that no selection or search carries over.
    const auto catalogue = Catalogue::load();

    {
        Browser browser (catalogue);
        w.write (browser.view, "browser-all", palette::background);
    }

    {
        Browser browser (catalogue);
        auto& impl = browser.impl();
        // Setting the index and calling onSelect by hand stands in for a click on the seventh
        // sidebar row.
        impl.sidebar->selectedIndex = 6;
        impl.sidebar->onSelect (6);
        impl.moveSelection (1);
        w.write (browser.view, "browser-category", palette::background);
    }

    {
        Browser browser (catalogue);
        auto& impl = browser.impl();
        search (*impl.list, "reese");
        impl.moveSelection (1);
        impl.moveSelection (1);
        impl.detail->starButton->setToggleState (true, juce::dontSendNotification);
        // Audition and hover indices are set directly to show those row markers without mouse
        // input.
        impl.list->auditionIndex = 1;
        impl.list->hoverBadgeIndex = 3;
        w.write (browser.view, "browser-search-selection-favourite", palette::background);
    }

    {
        Browser browser (catalogue);
        auto& impl = browser.impl();
        // After the sort is toggled, twenty downward moves carry the selection far down the list
        // for the scrolled picture.
        impl.toggleSort();
        for (int i = 0; i < 20; ++i)
            impl.moveSelection (1);
        w.write (browser.view, "browser-recent-scrolled", palette::background);
    }

    {
        Browser browser (catalogue);
        search (*browser.impl().list, "no such preset");
        w.write (browser.view, "browser-empty-search", palette::background);
    }

    {
        // The working directory is saved here and restored at the end of the block, so later
        // scenes and sections are unaffected.
        const auto previous = juce::File::getCurrentWorkingDirectory();
        writePreviewImage ("long.png", 300, 90).setAsCurrentWorkingDirectory();
        const auto custom = longTextCatalogue();
        Browser browser (custom);
        // The hover badge goes on row 0, the long entry.
        browser.impl().list->hoverBadgeIndex = 0;
        w.write (browser.view, "browser-long-texts", palette::background);
        browser.impl().moveSelection (1);
        browser.impl().moveSelection (1);
        w.write (browser.view, "browser-unavailable", palette::background);
        previous.setAsCurrentWorkingDirectory();
    }

    paintButtons (w);
});
