// Pictures of the real editor in a window on the display, with a factory preset loaded and a note held so the scope
// and the previews move: at each scale step, the browser with a search, a selection and a favourite, the
// modulation matrix laid over the canvas, and the "Save preset" dialog and the "Replace preset?" question over the
// editor.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" tools/with-x11-atoms.sh build/bench/EditorScreenshots <folder>

#include "../tests/TemporaryHome.h"
#include "PlayingEditor.h"
#include "ui/BrowseViewImpl.h"
#include "ui/PresetFiles.h"
#include "ui/widgets/ModulationSlots.h"

#include <cstdio>

namespace
{
constexpr int presetNumber = 5; // "murk"
constexpr int heldNote = 45;

void runMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool writePicture (vantles::ui::Editor& editor, const juce::File& folder, const juce::String& name)
{
    runMessages (1500); // the scope and the previews draw what the held note plays
    auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    // A dialog is a window of its own: drawn where it lies over the editor.
    if (auto* dialog = juce::ModalComponentManager::getInstance()->getModalComponent (0))
    {
        juce::Graphics g (picture);
        g.drawImageAt (dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f),
                       dialog->getScreenX() - editor.getScreenX(), dialog->getScreenY() - editor.getScreenY());
    }

    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    const auto written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
    std::printf ("%s %s\n", written ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return written;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: EditorScreenshots <output folder>\n");
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const vantles::test::TemporaryHome home; // the editor writes its scale and the favourite; never the user's
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! vantles::bench::PlayingEditor::hasDisplay() || ! folder.createDirectory())
    {
        std::fprintf (stderr, "EditorScreenshots needs a display (run it under xvfb-run) and a folder it can write\n");
        return 1;
    }

    vantles::bench::PlayingEditor playing (presetNumber);
    auto& editor = playing.editor;
    playing.player.start (heldNote);

    auto allWritten = true;

    for (const auto scale : { 0.75f, 1.0f, 1.25f, 1.5f })
    {
        editor.applyScale (scale);
        allWritten &= writePicture (editor, folder, "editor-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }

    // The browser: a search, the third match selected and made a favourite.
    editor.applyScale (1.0f);
    editor.header.onBrowse();
    auto& browser = *dynamic_cast<vantles::ui::views::BrowseView::Impl*> (editor.browseView->getChildComponent (0));
    browser.list->searchBox->setText ("bass", true);
    runMessages (100);
    browser.moveSelection (1);
    browser.moveSelection (1);
    browser.toggleFavourite();
    allWritten &= writePicture (editor, folder, "editor-browser");

    // The matrix over the canvas, with two routings.
    editor.browseView->onClose();
    vantles::ui::matrix::assignSource (playing.processor.apvts, 5, 1);
    vantles::ui::matrix::assignSource (playing.processor.apvts, 3, 4);
    editor.canvasView->onExpandMatrix();
    allWritten &= writePicture (editor, folder, "editor-matrix");

    // "Save preset as…", then "Save preset" under the name of a file that is not the current preset's; the editor in
    // the middle of the screen, where the dialogs open.
    editor.matrixSlideOut.onClose();
    editor.centreWithSize (editor.getWidth(), editor.getHeight());
    editor.header.presetNav.onSavePresetAs();
    allWritten &= writePicture (editor, folder, "editor-save-dialog");
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    vantles::ui::userPresetFolder().getChildFile ("murk.xml").replaceWithText ("<PARAMS displayName=\"murk\"/>");
    editor.header.presetNav.onSavePreset();
    allWritten &= writePicture (editor, folder, "editor-replace-question");
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    runMessages (100);

    return allWritten ? 0 : 1;
}
