/*
 * Tests the preset browser against a real processor and the shipped catalogue. A fixture builds
 * the view at 1100 by 680, counts close callbacks and records chosen preset ids, then reaches
 * through the view's Impl child to drive and inspect the sidebar, list and detail panel. The tests
 * cover ordering, search, category filtering, keyboard handling and scrolling, auditioning versus
 * loading, favourites kept in a settings file that a later or second browser reads back, and
 * catalogues with unavailable entries or none at all.
 */
#include "ui/BrowseView.h"

#include "ClickButton.h"
#include "FactoryPresetState.h"
#include "WidgetTestHelpers.h"
#include "TemporaryHome.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/BrowseViewImpl.h"
#include "ui/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vantles::ui::views;
using vantles::presets::Catalogue;
using vantles::presets::PresetEntry;
using vantles::test::holdsPreset;
using vantles::test::mouseAt;

namespace
{
// Members are built in declaration order (home, processor, catalogue, view), and open() only runs
// in the constructor body after all of them exist.
class BrowseViewTest : public ::testing::Test
{
protected:
    // The catalogue member is already loaded here, so every test starts with a view of the shipped
    // catalogue.
    BrowseViewTest() { open (catalogue); }

    // Destroys any earlier view before building the new one, then wires its callbacks to the
    // counters. The 1100 by 680 bounds matter: the scroll arithmetic in the arrow-key test
    // measures from the 680 bottom edge.
    void open (const Catalogue& catalogueToShow)
    {
        view.reset();
        view = std::make_unique<BrowseView> (processor, catalogueToShow);
        view->setBounds (0, 0, 1100, 680);
        view->onClose = [this] { ++closes; };
        view->onPresetChosen = [this] (juce::String id) { chosen.add (id); };
    }

    // Relies on the view's first child being its Impl; the panel accessors below all go through
    // it.
    BrowseView::Impl& impl() { return *dynamic_cast<BrowseView::Impl*> (view->getChildComponent (0)); }
    PresetList& list() { return *impl().list; }
    DetailPanel& detail() { return *impl().detail; }
    Sidebar& sidebar() { return *impl().sidebar; }

    juce::StringArray rowNames()
    {
        juce::StringArray names;

        for (const auto* entry : list().rows)
            names.add (entry->displayName);

        return names;
    }

    // Precondition: the list has a selection. With selectedIndex at -1 this indexes out of range,
    // so tests that empty the list must not call it.
    const PresetEntry& selectedRow() { return *list().rows[(size_t) list().selectedIndex]; }

    // The result is keyPressed's: true means the view consumed the key, false means it left the
    // key for its parent.
    bool press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        return view->keyPressed (juce::KeyPress (keyCode, modifiers, 0));
    }

    // Setting the text with notification fires the search box's change handling. The 20 ms
    // dispatch loop then lets any asynchronous update land before the test reads the rows.
    void search (const juce::String& text)
    {
        list().searchBox->setText (text, true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Sidebar items start at y=84 and are 35 pixels apart; the click lands 10 pixels into the
    // item, e.g. index 6 is clicked at y=84+210+10=304.
    void clickSidebarItem (int index) { sidebar().mouseDown (mouseAt (sidebar(), { 100.0f, 84.0f + 35.0f * (float) index + 10.0f })); }
    // Row clicks land at x=100, 10 pixels below the row top. Badge clicks land at x=520, 30 pixels
    // below the row top, where the audition badge is hit.
    void clickRow (int row) { list().mouseDown (mouseAt (list(), juce::Point<int> { 100, list().rowTop (row) + 10 }.toFloat())); }
    void clickBadge (int row) { list().mouseDown (mouseAt (list(), juce::Point<int> { 520, list().rowTop (row) + 30 }.toFloat())); }
    // A click count of 2 with the left button held makes this a double-click on the row.
    void doubleClickRow (int row)
    {
        list().mouseDoubleClick (mouseAt (list(), juce::Point<int> { 100, list().rowTop (row) + 10 }.toFloat(), juce::ModifierKeys::leftButtonModifier, 2));
    }

    // Reads through a freshly opened settings file. The "missing" default tells an entry that was
    // never written apart from one stored as "0".
    static juce::String storedFavourite (const juce::String& id)
    {
        return vantles::ui::openSettingsFile()->getValue (vantles::ui::favouriteKey (id), "missing");
    }

    vantles::test::TemporaryHome home;
    VantlesAudioProcessor processor;
    const Catalogue catalogue = Catalogue::load();
    std::unique_ptr<BrowseView> view;
    int closes = 0;
    juce::StringArray chosen;
};
} // namespace

// Item 0 is the synthetic ALL entry holding all 64 presets. Items 1..11 mirror
// catalogue.categories in order, so item i shows category i-1. The list starts sorted
// case-insensitively in natural order with row 0 selected and shown in the detail panel.
TEST_F (BrowseViewTest, OpensOnAllSortedWithTheFirstRowSelected)
{
    const auto& items = sidebar().items;
    ASSERT_EQ (items.size(), 12u);
    EXPECT_EQ (items[0].id, "__all__");
    EXPECT_EQ (items[0].name, "ALL");

    const int counts[] = { 64, 4, 8, 5, 7, 5, 11, 3, 6, 3, 8, 4 };

    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (items[i].name);
        EXPECT_EQ (items[i].count, counts[i]);
        EXPECT_EQ ((int) items[i].entries.size(), counts[i]);

        if (i > 0)
        {
            EXPECT_EQ (items[i].id, catalogue.categories[i - 1].id);
        }
    }

    EXPECT_EQ (sidebar().selectedIndex, 0);
    ASSERT_EQ (list().rows.size(), 64u);

    for (size_t i = 1; i < list().rows.size(); ++i)
        EXPECT_LE (list().rows[i - 1]->displayName.compareNatural (list().rows[i]->displayName, false), 0);

    EXPECT_EQ (list().selectedIndex, 0);
    EXPECT_EQ (selectedRow().displayName, "acid");
    EXPECT_EQ (impl().selectedEntry, list().rows[0]);
    EXPECT_EQ (detail().entry, list().rows[0]);
    EXPECT_EQ (detail().categoryName, "LEADS");
    EXPECT_EQ (list().scrollOffset, 0);
    EXPECT_EQ (list().auditionIndex, -1);
    EXPECT_TRUE (impl().sortAZ);
    EXPECT_EQ (list().sortButton->getButtonText(), PresetList::sortButtonText (true));
    EXPECT_FALSE (detail().starButton->getToggleState());
    EXPECT_TRUE (view->getWantsKeyboardFocus());
}

TEST_F (BrowseViewTest, SearchMatchesNamesThenDescriptionsIgnoringCaseAndOuterBlanks)
{
    struct Case { const char* text; juce::StringArray names; };
    // Searching trims only the outer blanks, so "  whistle " finds both whistle presets while
    // "initpd" finds nothing. impl().searchText keeps the text exactly as typed, blanks included.
    const Case cases[] = {
        { "ACID", { "acid" } },
        { "acid", { "acid" } },
        { "WOBBLE", { "wob" } },                   // only in its description
        { "  whistle ", { "whistle", "whistle test" } },
        { "init pd", { "init pd" } },              // inner blanks are part of the term
        { "initpd", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        search (c.text);
        EXPECT_EQ (rowNames(), c.names);
        EXPECT_EQ (impl().searchText, juce::String (c.text));
    }

    // A search of only blanks counts as empty and shows all 64 rows again, as does clearing the
    // text.
    search ("   ");
    EXPECT_EQ (list().rows.size(), 64u);
    search ("sub");
    EXPECT_LT (list().rows.size(), 64u);
    search ({});
    EXPECT_EQ (list().rows.size(), 64u);
}

// With no rows, Return and plain Down are still consumed but do nothing. Shift+Down is passed on
// like any modified key. The star click writes no setting because there is no entry to star.
TEST_F (BrowseViewTest, NoMatchClearsTheSelectionAndDisablesLoading)
{
    search ("no such preset");

    EXPECT_TRUE (list().rows.empty());
    EXPECT_EQ (list().selectedIndex, -1);
    EXPECT_EQ (impl().selectedEntry, nullptr);
    EXPECT_EQ (detail().entry, nullptr);

    EXPECT_TRUE (press (juce::KeyPress::returnKey));
    detail().onLoad();
    vantles::test::clickButton (*detail().starButton);
    EXPECT_FALSE (press (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (press (juce::KeyPress::downKey));

    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (impl().settings->getAllProperties().size(), 0);
}

// The second order is catalogue order, exactly allEntries(), which starts with "init". Each toggle
// reselects row 0 and relabels the button.
TEST_F (BrowseViewTest, SortTogglesBetweenAToZAndCatalogueOrder)
{
    list().sortButton->onClick();
    EXPECT_FALSE (impl().sortAZ);
    EXPECT_EQ (list().sortButton->getButtonText(), juce::String (juce::CharPointer_UTF8 ("SORT \xc2\xb7 RECENT")));
    EXPECT_EQ (list().rows, catalogue.allEntries());
    EXPECT_EQ (rowNames()[0], "init");
    EXPECT_EQ (list().selectedIndex, 0);

    list().sortButton->onClick();
    EXPECT_TRUE (impl().sortAZ);
    EXPECT_EQ (list().sortButton->getButtonText(),
               juce::String (juce::CharPointer_UTF8 ("SORT \xc2\xb7 A\xe2\x86\x92Z")));
    EXPECT_EQ (rowNames()[0], "acid");
}

// Sidebar index 6 is catalogue.categories[5] because index 0 is ALL. The loop presses Down once
// per row, 11 times in all, and the selection stops at the last row, index 10.
TEST_F (BrowseViewTest, CategoryShowsItsOwnEntries)
{
    clickSidebarItem (6);
    EXPECT_EQ (sidebar().selectedIndex, 6);
    const auto& leads = catalogue.categories[5];
    ASSERT_EQ (leads.name, "LEADS");
    ASSERT_EQ (list().rows.size(), leads.entries.size());

    // Each row, selected in turn, is an entry of the category and says so.
    for (size_t row = 0; row < list().rows.size(); ++row)
    {
        const auto* entry = list().rows[row];
        SCOPED_TRACE (entry->displayName);
        EXPECT_TRUE (std::any_of (leads.entries.begin(), leads.entries.end(),
                                  [entry] (const PresetEntry& own) { return &own == entry; }));
        EXPECT_EQ (list().selectedIndex, (int) row);
        EXPECT_EQ (detail().entry, entry);
        EXPECT_EQ (detail().categoryName, "LEADS");
        press (juce::KeyPress::downKey);
    }

    // Clicking the selected item again changes nothing.
    clickSidebarItem (6);
    // Reselecting the current item does not rebuild the list, so the selection stays on the last
    // row.
    EXPECT_EQ (list().selectedIndex, 10);

    // Index 2 is categories[1], eight entries whose A-to-Z first is "diode dread". The search that
    // follows filters only within this category.
    clickSidebarItem (2);
    EXPECT_EQ (list().rows.size(), 8u);
    EXPECT_EQ (list().selectedIndex, 0);
    EXPECT_EQ (detail().categoryName, juce::String (juce::CharPointer_UTF8 ("BASS \xc2\xb7 REESE")));
    EXPECT_EQ (rowNames()[0], "diode dread");

    search ("murk");
    EXPECT_EQ (rowNames(), juce::StringArray ("murk"));
    EXPECT_TRUE (detail().entry->flagship);
}

// Rows are 66 pixels tall from y=84 (as the desktop click test also assumes), and their band ends
// 32 above the bottom, at 648. Row 8's bottom would sit at 84+9*66=678, so the list scrolls by
// 678-648=30. Up at the top is consumed but leaves the selection at 0.
TEST_F (BrowseViewTest, ArrowKeysMoveTheSelectionAndScrollIt)
{
    EXPECT_TRUE (press (juce::KeyPress::upKey));
    EXPECT_EQ (list().selectedIndex, 0);

    for (int i = 0; i < 7; ++i)
        press (juce::KeyPress::downKey);

    EXPECT_EQ (list().scrollOffset, 0);
    press (juce::KeyPress::downKey);
    EXPECT_EQ (list().selectedIndex, 8);
    EXPECT_EQ (list().scrollOffset, 30); // the row's bottom edge at the band's end, 32 above the bottom
    EXPECT_EQ (list().rowTop (8) + PresetList::rowHeight, 680 - 32);
    EXPECT_EQ (detail().entry, list().rows[8]);

    for (int i = 0; i < 70; ++i)
        press (juce::KeyPress::downKey);

    // Down stops at the last row, 63, which is scrolled so that its bottom edge also sits at 648.
    EXPECT_EQ (list().selectedIndex, 63);
    EXPECT_EQ (list().rowTop (63) + PresetList::rowHeight, 680 - 32);

    for (int i = 0; i < 70; ++i)
        press (juce::KeyPress::upKey);

    EXPECT_EQ (list().selectedIndex, 0);
    EXPECT_EQ (list().scrollOffset, 0);
    EXPECT_EQ (list().rowTop (0), 84);

    // A refresh selects the first row and leaves the scrolling alone.
    for (int i = 0; i < 20; ++i)
        press (juce::KeyPress::downKey);

    const auto scrolled = list().scrollOffset;
    search ("a");
    EXPECT_EQ (list().selectedIndex, 0);
    EXPECT_EQ (list().scrollOffset, scrolled);
}

// Down, Up, Return and Escape with Shift, Ctrl or Alt held are left for the parent, and so is an
// unbound plain key such as 'a'. None of them selects, loads or closes.
TEST_F (BrowseViewTest, KeysWithModifiersGoToTheParent)
{
    const juce::ModifierKeys modifiers[] = { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                             juce::ModifierKeys::altModifier };

    for (const auto modifier : modifiers)
        for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::returnKey,
                                juce::KeyPress::escapeKey })
        {
            SCOPED_TRACE (juce::KeyPress (key, modifier, 0).getTextDescription());
            EXPECT_FALSE (press (key, modifier));
        }

    EXPECT_FALSE (press ('a'));
    EXPECT_EQ (list().selectedIndex, 0);
    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_EQ (closes, 0);
}

// Escape is consumed only while onClose is set; without a listener it passes to the parent.
TEST_F (BrowseViewTest, EscapeClosesWhenTheOwnerListens)
{
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_EQ (closes, 1);

    view->onClose = nullptr;
    EXPECT_FALSE (press (juce::KeyPress::escapeKey));
}

// The processor is first reset to init_saw under the name "init", so holdsPreset can only become
// true through the audition.
TEST_F (BrowseViewTest, AuditionAppliesWithoutNamingSelectingOrClosing)
{
    processor.applyPresetState (*vantles::presets::factoryPresetDocument ("init_saw.xml"));
    processor.setPresetInfo ("init", "factory:init_saw.xml");

    const auto& target = *list().rows[1];
    ASSERT_FALSE (holdsPreset (processor, target.xml));

    // Auditioning applies the preset's state and lights the badge. It leaves the selection, preset
    // name and source alone and marks the preset dirty.
    clickBadge (1);
    EXPECT_TRUE (holdsPreset (processor, target.xml));
    EXPECT_EQ (list().auditionIndex, 1);
    EXPECT_EQ (list().selectedIndex, 0);
    EXPECT_EQ (processor.getPresetName(), "init");
    EXPECT_EQ (processor.getPresetSource(), "factory:init_saw.xml");
    EXPECT_TRUE (processor.presetDirty.load()) << "the sound is no longer init's";

    // A second click unlights the badge and applies the preset again.
    processor.applyPresetState (*vantles::presets::factoryPresetDocument ("init_saw.xml"));
    // The state was reset just before, so holdsPreset being true again proves the second click
    // reapplies the preset even as it unlights the badge.
    clickBadge (1);
    EXPECT_EQ (list().auditionIndex, -1);
    EXPECT_TRUE (holdsPreset (processor, target.xml));

    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_EQ (closes, 0);
}

// Each way is run from the same reset processor state. The selection carries over between
// iterations because the view is not rebuilt, so each pass loads the next row. Auditioning row 5
// first checks that a load clears the audition badge and loads the selected row, not the
// auditioned one.
TEST_F (BrowseViewTest, LoadingAppliesReportsAndCloses)
{
    const char* ways[] = { "Return", "LOAD", "double-click" };

    for (const juce::String way : ways)
    {
        SCOPED_TRACE (way);
        chosen.clear();
        closes = 0;
        processor.applyPresetState (*vantles::presets::factoryPresetDocument ("init_saw.xml"));
        processor.setPresetInfo ("init", "factory:init_saw.xml");

        press (juce::KeyPress::downKey);
        clickBadge (5);
        const auto& target = selectedRow();

        if (way == "Return")
            press (juce::KeyPress::returnKey);
        else if (way == "LOAD")
            detail().onLoad();
        else
            doubleClickRow (list().selectedIndex);

        // A load applies the preset, reports its xml id once through onPresetChosen, closes once
        // and clears the dirty flag.
        EXPECT_TRUE (holdsPreset (processor, target.xml));
        EXPECT_EQ (chosen, juce::StringArray (target.xml));
        EXPECT_EQ (closes, 1);
        EXPECT_EQ (list().auditionIndex, -1);
        EXPECT_EQ (processor.getPresetName(), "init"); // the owner names it
        EXPECT_FALSE (processor.presetDirty.load()) << "a load is no trial";
    }
}

// The double-click loads the row under the pointer (4) even though row 2 was the selection.
TEST_F (BrowseViewTest, DoubleClickLoadsTheRowUnderThePointer)
{
    clickRow (2);
    EXPECT_EQ (list().selectedIndex, 2);
    EXPECT_EQ (detail().entry, list().rows[2]);

    doubleClickRow (4);
    EXPECT_EQ (chosen, juce::StringArray (list().rows[4]->xml));
    EXPECT_EQ (closes, 1);
}

// Favourites are stored per xml id as "1" or "0". The star follows the selection: it goes off when
// moving to an unstarred row and on again when returning.
TEST_F (BrowseViewTest, FavouritesAreStoredAndReadBack)
{
    auto& star = *detail().starButton;
    const auto id = selectedRow().xml;
    EXPECT_EQ (storedFavourite (id), "missing");

    vantles::test::clickButton (star);
    EXPECT_TRUE (star.getToggleState());
    EXPECT_EQ (storedFavourite (id), "1");

    vantles::test::clickButton (star);
    EXPECT_FALSE (star.getToggleState());
    EXPECT_EQ (storedFavourite (id), "0");

    vantles::test::clickButton (star);
    press (juce::KeyPress::downKey);
    EXPECT_FALSE (star.getToggleState());
    press (juce::KeyPress::upKey);
    EXPECT_TRUE (star.getToggleState());

    // A browser opened later, as by the next editor, reads it back.
    open (catalogue);
    EXPECT_EQ (selectedRow().xml, id);
    EXPECT_TRUE (detail().starButton->getToggleState());
}

// The other browser shares the processor and the settings file. Hiding and showing this view makes
// it re-read the stored favourite, so its star matches what the other browser wrote.
TEST_F (BrowseViewTest, AFavouriteChangedInAnotherBrowserShowsWhenThisOneIsShown)
{
    // A second editor of the same process has its own browser on the same settings file.
    BrowseView other (processor, catalogue);
    auto& otherStar = *dynamic_cast<BrowseView::Impl*> (other.getChildComponent (0))->detail->starButton;
    const auto id = selectedRow().xml;

    for (const auto favourite : { true, false })
    {
        SCOPED_TRACE (favourite ? "starred there" : "unstarred there");
        view->setVisible (false);
        vantles::test::clickButton (otherStar);
        ASSERT_EQ (storedFavourite (id), favourite ? "1" : "0");

        view->setVisible (true);
        EXPECT_EQ (selectedRow().xml, id);
        EXPECT_EQ (detail().starButton->getToggleState(), favourite);
    }
}

// A custom catalogue holds one category with an unavailable "ghost" entry and an available "acid"
// entry. A-to-Z order puts acid first, so Down selects ghost.
TEST_F (BrowseViewTest, UnavailableEntriesAreListedButNeverApplied)
{
    Catalogue custom;
    custom.categories.push_back ({ "x", "X", 2, {} });
    custom.categories[0].entries.push_back ({ "missing.xml", "ghost", false, "not embedded", {}, {}, false });
    custom.categories[0].entries.push_back ({ "acid.xml", "acid", true, {}, {}, {}, true });
    open (custom);

    ASSERT_EQ (rowNames(), juce::StringArray ("acid", "ghost"));
    press (juce::KeyPress::downKey);
    ASSERT_EQ (selectedRow().displayName, "ghost");

    // Return, LOAD, double-click and the badge all leave the processor state unchanged for the
    // unavailable entry. The badge still lights, and favouriting still writes its setting.
    const auto before = processor.createStateXml()->toString();
    press (juce::KeyPress::returnKey);
    detail().onLoad();
    doubleClickRow (1);
    clickBadge (1);
    EXPECT_EQ (list().auditionIndex, 1);

    EXPECT_EQ (processor.createStateXml()->toString(), before);
    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_EQ (closes, 0);

    vantles::test::clickButton (*detail().starButton);
    EXPECT_EQ (storedFavourite ("missing.xml"), "1");
}

// An empty catalogue still gets the ALL item, with a count of 0. Loading and starring then have no
// entry to act on, so nothing is reported and no setting is written.
TEST_F (BrowseViewTest, EmptyCatalogueShowsNothingToLoad)
{
    const Catalogue empty;
    open (empty);

    ASSERT_EQ (sidebar().items.size(), 1u);
    EXPECT_EQ (sidebar().items[0].name, "ALL");
    EXPECT_EQ (sidebar().items[0].count, 0);
    EXPECT_TRUE (list().rows.empty());
    EXPECT_EQ (detail().entry, nullptr);

    press (juce::KeyPress::returnKey);
    press (juce::KeyPress::downKey);
    detail().onLoad();
    vantles::test::clickButton (*detail().starButton);

    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (impl().settings->getAllProperties().size(), 0);
}

// Runs the view as a real desktop window so that clicks and keys go through the peer and move
// keyboard focus the way they do for a user. Each click is a button-down and a button-up 10 ms
// apart.
TEST_F (BrowseViewTest, ClickingARowLeavesTheKeysWithTheBrowser)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";

    view->addToDesktop (0);
    view->setVisible (true);
    auto* peer = view->getPeer();
    ASSERT_NE (peer, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    auto clickAt = [peer] (juce::Point<int> position)
    {
        const auto time = juce::Time::currentTimeMillis();
        const auto where = position.toFloat();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        const auto pressure = juce::MouseInputSource::defaultPressure;
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys::leftButtonModifier, pressure, 0.0f, time);
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys(), pressure, 0.0f, time + 10);
    };

    const auto* searchBox = list().searchBox.get();
    // This point, x=320 and y=50, lands in the search box, which then takes the keyboard focus.
    clickAt ({ 220 + 100, 50 });
    EXPECT_TRUE (searchBox->hasKeyboardFocus (true));

    // The search box keeps its keys: Escape and the arrows do not reach the list.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (list().selectedIndex, 0);

    // Row 2 in list coordinates is 84+66*2+10. Clicking it takes the focus from the search box and
    // gives it to the view, so Down and Escape then reach the list.
    clickAt ({ 220 + 100, 84 + 66 * 2 + 10 });
    EXPECT_EQ (list().selectedIndex, 2);
    EXPECT_FALSE (searchBox->hasKeyboardFocus (true));
    EXPECT_TRUE (view->hasKeyboardFocus (false));

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list().selectedIndex, 3);
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (closes, 1);

    view->removeFromDesktop();
}
