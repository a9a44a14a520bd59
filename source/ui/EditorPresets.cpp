// The editor's preset operations: factory presets by number, the header's preset label, and user preset files.

#include "processor/VantlesAudioProcessor.h"
#include "processor/XmlInput.h"
#include "ui/Dialog.h"
#include "ui/Editor.h"
#include "ui/PresetFiles.h"

namespace vantles::ui
{
namespace
{
// A preset source is one of these prefixes followed by a factory entry's xml identifier or a user
// file's full path. isCurrentPresetFile compares the whole string, so a user preset matches only
// by its exact path.
const juce::String factorySourcePrefix ("factory:");
const juce::String userSourcePrefix ("user:");
// Written into each saved user preset and read back on load; a file without it takes its file
// name, minus the extension, as its display name.
const juce::Identifier displayNameAttribute ("displayName");

// Saving and the replace check both build the path here, so the name is sanitised the same way
// each time; two names that sanitise to the same text share one file.
juce::File presetFileFor (const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile (sanitisePresetFileName (name) + ".xml");
}

// The folder is made on demand before revealing, saving or browsing, so the file manager and the
// chooser open in a directory; a write into a folder that could not be made fails in
// writeUserPreset, which reports it.
juce::File createdUserPresetFolder()
{
    const auto folder = userPresetFolder();

    if (! folder.isDirectory())
        folder.createDirectory();

    return folder;
}

/** What juce::File::replaceWithText does (the text goes to a hidden temporary file that then replaces the target),
    except that a temporary file that could not be written is not moved: JUCE stops a debug build there. */
bool replaceWithText (const juce::File& file, const juce::String& text)
{
    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    // appendText runs first and && stops at its failure, so the target is replaced only by a
    // completely written temporary; the temporary file is deleted when it leaves scope either way.
    return temporary.getFile().appendText (text) && temporary.overwriteTargetFileWithTemporary();
}

// Used in problem messages so that a path containing spaces reads as one item.
juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}
} // namespace

// number is 1-based, like the header's position display. Example: with 12 entries, 0 loads the
// first, 13 loads the twelfth and 5 loads the fifth in allEntries order.
void Editor::loadFactoryPreset (int number)
{
    const auto entries = catalogue.allEntries();
    const auto total = (int) entries.size();

    // Checking categories as well as total keeps entries[target - 1] in range.
    if (catalogue.categories.empty() || total == 0)
        return;

    // Clamped, never wrapped: previous on the first preset and next on the last load it again.
    const auto target = number <= 0 ? 1 : juce::jmin (number, total);
    const auto& entry = *entries[(size_t) target - 1];
    // The number moves even onto an unavailable entry, so the header position still follows
    // previous and next.
    presetNumber = target;

    if (entry.available)
    {
        // If no document can be built, the sound stays as it was but the name and source still
        // switch to this entry.
        if (const auto document = presets::factoryPresetDocument (entry.xml))
            audioProcessor.applyPresetState (*document);

        audioProcessor.setPresetInfo (entry.displayName, factorySourcePrefix + entry.xml);
    }
    else
    {
        // The label then falls back to the entry's display name.
        audioProcessor.setPresetInfo ({}, {});
    }

    refreshPresetLabel();
}

// Only moves presetNumber; name and source are left to the caller. An id that is not in the
// catalogue leaves the number unchanged.
void Editor::selectPresetById (const juce::String& presetId)
{
    const auto entries = catalogue.allEntries();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i]->xml == presetId)
        {
            presetNumber = (int) i + 1;
            return;
        }
    }
}

// If the id matches no entry, the name stays empty and presetNumber stays put, so
// refreshPresetLabel falls back to the display name of the entry at the old number.
void Editor::recordBrowserPreset (const juce::String& presetId)
{
    selectPresetById (presetId);

    juce::String name;

    for (const auto* entry : catalogue.allEntries())
    {
        if (entry->xml == presetId)
        {
            name = entry->displayName;
            break;
        }
    }

    // The source carries the factory prefix even for an id not in the catalogue.
    audioProcessor.setPresetInfo (name, factorySourcePrefix + presetId);
    refreshPresetLabel();
}

void Editor::refreshPresetLabel()
{
    const auto entries = catalogue.allEntries();
    // The count is never below 1, so an empty catalogue still gives the position a non-zero total.
    header.setPresetPosition (presetNumber, juce::jmax (1, (int) entries.size()));

    auto name = audioProcessor.getPresetName();

    // The processor's name takes precedence; the catalogue name is used only when that name is
    // empty and presetNumber is in range, as after loadFactoryPreset clears the info for an
    // unavailable entry.
    if (name.isEmpty() && presetNumber >= 1 && presetNumber <= (int) entries.size())
        name = entries[(size_t) presetNumber - 1]->displayName;

    // The timer compares with what the label shows, so a mark cleared and set again between two ticks still shows.
    lastPresetDirty = audioProcessor.presetDirty.load();
    // The modified mark is shown only with a name, so an unnamed preset never appears modified.
    header.setPresetName (name, lastPresetDirty && name.isNotEmpty());
}

void Editor::revealUserPresetFolder()
{
    const auto folder = createdUserPresetFolder();

    // revealInFileManager may be unset; the folder is still created in that case.
    if (revealInFileManager)
        revealInFileManager (folder);
}

void Editor::saveCurrentPreset (bool saveAs)
{
    const auto folder = createdUserPresetFolder();
    const auto current = audioProcessor.getPresetName();
    // Example: with no current name, a plain save writes "untitled" through presetFileFor into the
    // user folder.
    const auto suggestion = current.isEmpty() ? juce::String ("untitled") : current;

    // A plain save goes straight to the current name's file and asks only if that file belongs to
    // another preset.
    if (saveAs)
        showSaveDialog (folder, suggestion);
    else
        saveUserPreset (folder, suggestion);
}

void Editor::showSaveDialog (const juce::File& folder, const juce::String& suggestion)
{
    auto dialog = std::make_unique<Dialog> ("Save preset", "Name your preset", juce::MessageBoxIconType::NoIcon);
    dialog->addTextEditor ("name", suggestion, "Preset name:");
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The dialog may outlive the editor (a plug-in window closed meanwhile): its result then only deletes it.
    Dialog::show (std::move (dialog), *this,
                  [this, folder] (int result, Dialog& closed)
                  { handleSaveDialogResult (folder, result, closed.getTextEditorContents ("name")); });
}

// Button id 1 is Save. Cancel (0), or a name that is empty after trimming, writes nothing.
void Editor::handleSaveDialogResult (const juce::File& folder, int result, const juce::String& typedName)
{
    const auto name = typedName.trim();

    if (result == 1 && name.isNotEmpty())
        saveUserPreset (folder, name);
}

void Editor::saveUserPreset (const juce::File& folder, const juce::String& name)
{
    const auto file = presetFileFor (folder, name);

    // Overwriting the file the current preset came from needs no question; any other existing file
    // with that name does.
    if (file.exists() && ! isCurrentPresetFile (file))
        askToReplace (folder, name, file);
    else
        writeUserPreset (folder, name);
}

bool Editor::isCurrentPresetFile (const juce::File& file) const
{
    // The check compares full path strings, so the same file reached through a differently spelled
    // path counts as another file.
    return audioProcessor.getPresetSource() == userSourcePrefix + file.getFullPathName();
}

// folder and name are captured by value because the answer arrives after this call has returned.
void Editor::askToReplace (const juce::File& folder, const juce::String& name, const juce::File& file)
{
    auto question = std::make_unique<Dialog> ("Replace preset?",
                                              "The preset file " + quoted (file) + " already exists. Replace it?",
                                              juce::MessageBoxIconType::QuestionIcon);
    // Return and 'r' both give Replace (1); Escape and 'c' both give Cancel (0).
    question->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('r'));
    question->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress ('c'));

    Dialog::show (std::move (question), *this,
                  [this, folder, name] (int result, Dialog&) { handleReplaceResult (folder, name, result); });
}

void Editor::showProblem (const juce::String& title, const juce::String& message)
{
    auto alert = std::make_unique<Dialog> (title, message, juce::MessageBoxIconType::WarningIcon);
    // The single button uses result 0, so both keys close the alert the same way.
    alert->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
    Dialog::show (std::move (alert), *this);
}

void Editor::handleReplaceResult (const juce::File& folder, const juce::String& name, int result)
{
    if (result == 1)
        writeUserPreset (folder, name);
}

bool Editor::writeUserPreset (const juce::File& folder, const juce::String& name)
{
    const auto file = presetFileFor (folder, name);
    // When the processor gives no state document, nothing is written and no problem is reported.
    const auto document = audioProcessor.createStateXml();

    if (document == nullptr)
        return false;

    // The typed name is kept inside the file, so loading shows it even when sanitising changed the
    // file name.
    document->setAttribute (displayNameAttribute, name);

    // On a failed write the preset info stays as it was, so the label keeps naming the previous
    // source.
    if (! replaceWithText (file, document->toString()))
    {
        if (reportProblem)
            reportProblem ("Preset not saved", "The preset file " + quoted (file) + " could not be written.");

        return false;
    }

    // Only a successful write makes this file the current source, which lets a later plain save
    // overwrite it without asking.
    audioProcessor.setPresetInfo (name, userSourcePrefix + file.getFullPathName());
    refreshPresetLabel();
    return true;
}

void Editor::loadPresetFromFile()
{
    const auto folder = createdUserPresetFolder();
    // Lists only .xml files, starting in the user folder; the last argument asks for the
    // platform's native dialog.
    auto chooser = std::make_shared<juce::FileChooser> ("Load Vantles preset", folder, "*.xml", true);

    // The callback holds the chooser until it has run; a result after the editor closed does nothing.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safeThis = juce::Component::SafePointer<Editor> (this), chooser] (const juce::FileChooser& finished)
                          {
                              if (auto* editor = safeThis.getComponent())
                                  editor->applyUserPresetFile (finished);
                          });
}

void Editor::applyUserPresetFile (const juce::FileChooser& chooser)
{
    // A cancelled chooser yields an empty File, which the File overload ignores.
    applyUserPresetFile (chooser.getResult());
}

void Editor::applyUserPresetFile (const juce::File& file)
{
    // An empty path means nothing was chosen, so nothing is reported.
    if (file.getFullPathName().isEmpty())
        return;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
    {
        if (reportProblem)
            reportProblem ("Preset not loaded", "The file " + quoted (file) + " could not be read.");

        return;
    }

    // Checked before JUCE's parser sees it, like every document read from outside.
    const auto document = parseXmlFileData (bytes.getData(), bytes.getSize());

    if (document == nullptr)
    {
        if (reportProblem)
            reportProblem ("Preset not loaded", "The file " + quoted (file) + " is not a preset file.");

        return;
    }

    audioProcessor.applyPresetState (*document);

    // Example: "Bass.xml" saved with displayName "Bass 2" shows "Bass 2"; the same file without
    // the attribute shows "Bass".
    const auto name = document->hasAttribute (displayNameAttribute) ? document->getStringAttribute (displayNameAttribute)
                                                                      : file.getFileNameWithoutExtension();
    audioProcessor.setPresetInfo (name, userSourcePrefix + file.getFullPathName());
    refreshPresetLabel();
}
} // namespace vantles::ui
