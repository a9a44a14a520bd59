#include "ui/SettingsFile.h"

namespace vantles::ui
{
juce::String favouriteKey (const juce::String& presetId)
{
    return "fav_" + presetId;
}

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vantles";
    options.filenameSuffix = "settings";
   #if JUCE_LINUX || JUCE_BSD
    // JUCE's standalone wrapper keeps its settings in ~/.config on Linux and BSD; share its file.
    options.folderName = "~/.config";
   #else
    options.folderName = "";
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

std::unique_ptr<juce::PropertiesFile> openSettingsFile()
{
    return std::make_unique<juce::PropertiesFile> (settingsFileOptions());
}

void storeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value)
{
    // Each opener saves every key it holds, so take in the others' latest values before writing;
    // after a failed save this object's unsaved values win.
    if (! file.needsToBeSaved())
        file.reload();

    file.setValue (key, value);
    file.saveIfNeeded();
}
} // namespace vantles::ui
