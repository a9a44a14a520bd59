/*
 * Tests how findPreviewFile finds a preset preview image: it looks for presets/previews/<name> in
 * the working directory and up to five of its parents, then in the module file's folder and up to
 * seven of its ancestors. Each test builds its layout inside a temporary folder. An empty name, a
 * folder with the file's name, or a starting folder that does not exist gives an empty string.
 */
#include "ui/PresetPreview.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using vantles::ui::views::findPreviewFile;

namespace
{
class PresetPreview : public ::testing::Test
{
protected:
    // Puts a preview file into "presets/previews" below the folder and returns its full path.
    juce::String putPreview (const juce::String& relativeFolder, const juce::String& name = "murk.png") const
    {
        // An empty file is enough, because the search only checks that a file exists.
        const auto file = root.makeFolder (relativeFolder).getChildFile ("presets/previews").getChildFile (name);
        file.create();
        return file.getFullPathName();
    }

    juce::File folder (const juce::String& relativePath) const { return root.makeFolder (relativePath); }

    vantles::test::TemporaryFolder root;
    // This path is never created, so a search phase that starts here finds nothing.
    const juce::File nowhere = root.folder.getChildFile ("nowhere");
};
} // namespace

TEST_F (PresetPreview, EmptyNameFindsNothing)
{
    putPreview ("work");
    EXPECT_EQ (findPreviewFile ({}, folder ("work"), folder ("work")), juce::String());
}

TEST_F (PresetPreview, FoundUnderTheWorkingDirectorysGrandparent)
{
    const auto expected = putPreview ("a");
    EXPECT_EQ (findPreviewFile ("murk.png", folder ("a/b/c"), nowhere), expected);
    EXPECT_EQ (findPreviewFile ("other.png", folder ("a/b/c"), nowhere), juce::String());
}

TEST_F (PresetPreview, WorkingDirectoryComesBeforeTheModule)
{
    const auto besideModule = putPreview ("app/bin");
    // The module's folder app/bin holds a preview, which is returned only until the work tree gets
    // one.
    const auto module = folder ("app/bin").getChildFile ("Vantles");
    module.create();

    EXPECT_EQ (findPreviewFile ("murk.png", folder ("work/project"), module), besideModule);

    const auto inWorkTree = putPreview ("work");
    EXPECT_EQ (findPreviewFile ("murk.png", folder ("work/project"), module), inWorkTree);
}

TEST_F (PresetPreview, WorkingDirectoryAndFiveParentsOnly)
{
    const auto working = folder ("d1/d2/d3/d4/d5/d6");
    // The root is the sixth parent of d6, one level beyond the search.
    putPreview ({});
    EXPECT_EQ (findPreviewFile ("murk.png", working, nowhere), juce::String());

    // d1 is the fifth parent of d6: d5, d4, d3, d2, d1.
    const auto fifthParent = putPreview ("d1");
    EXPECT_EQ (findPreviewFile ("murk.png", working, nowhere), fifthParent);
}

TEST_F (PresetPreview, ModuleFileAndSevenAncestorsOnly)
{
    // Ancestors e7 down to e1 make seven, so a preview at the root, the eighth, is not found.
    const auto module = folder ("e1/e2/e3/e4/e5/e6/e7").getChildFile ("Vantles.so");
    module.create();
    putPreview ({});
    EXPECT_EQ (findPreviewFile ("murk.png", nowhere, module), juce::String());

    const auto seventhAncestor = putPreview ("e1");
    EXPECT_EQ (findPreviewFile ("murk.png", nowhere, module), seventhAncestor);
}

TEST_F (PresetPreview, AMissingFolderEndsItsPhase)
{
    // The working directory is gone: its existing grandparent is not searched, the module's folders are.
    putPreview ("gone");
    const auto module = folder ("app").getChildFile ("Vantles");
    module.create();

    // gone/x/y is never created, so its grandparent gone is skipped even though gone holds a
    // preview.
    EXPECT_EQ (findPreviewFile ("murk.png", root.folder.getChildFile ("gone/x/y"), module), juce::String());

    const auto besideModule = putPreview ("app");
    EXPECT_EQ (findPreviewFile ("murk.png", root.folder.getChildFile ("gone/x/y"), module), besideModule);
}

TEST_F (PresetPreview, AFolderOfThatNameIsNoPreview)
{
    // This makes a directory named murk.png, not a file.
    folder ("work/presets/previews/murk.png");
    EXPECT_EQ (findPreviewFile ("murk.png", folder ("work"), nowhere), juce::String());
}

TEST_F (PresetPreview, SearchesFromTheCurrentWorkingDirectory)
{
    const auto expected = putPreview ("run");
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder ("run/inner").setAsCurrentWorkingDirectory();

    const auto found = findPreviewFile ("murk.png");
    // The directory is restored before the check so that later tests run from where they started.
    previous.setAsCurrentWorkingDirectory();

    EXPECT_EQ (found, expected);
}
