#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file shared by the editor, the preset browser and the standalone wrapper.
namespace vantles::ui
{
/** Key of the editor's scale step (a double; missing means 1.0). */
inline constexpr const char* displayScaleKey = "displayScale";

/** Key of a preset's favourite flag ("1" or "0"; missing means not a favourite). */
juce::String favouriteKey (const juce::String& presetId);

/** The options every opener uses, so that all of them address one file. */
juce::PropertiesFile::Options settingsFileOptions();

/** The name of the lock, held across processes, under which the settings file's writers reload and save it. */
juce::String settingsLockName (const juce::File& settingsFile);

/** Opens the settings file; a missing or unreadable file reads as empty. A file that JUCE's XML reader must not see
    (see XmlInput.h), or whose values it could not parse again when saving, is kept aside as "<name>.unreadable".
    When the object goes, it saves the writes of this program that are not saved yet (see storeSetting). */
std::unique_ptr<juce::PropertiesFile> openSettingsFile();

/** Writes one key and saves at once. Under a lock named for the file (held across processes) it first takes in what
    other openers have saved, so their keys survive, and the writes of this program that are not saved yet (their save
    failed, or they could not take the lock), so they are saved with this one. */
void storeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value);

/** Takes in what other openers have saved since, with the checks of openSettingsFile, keeping this program's writes
    that are not saved yet. */
void reloadSettings (juce::PropertiesFile& file);
} // namespace vantles::ui
