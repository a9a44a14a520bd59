/*
 * Reads and writes a preset's favourite flag in the settings file, under a per-preset key from
 * favouriteKey, with the flag stored as "1" or "0".
 */
#include "ui/Favourites.h"

#include "ui/SettingsFile.h"

namespace vantles::ui::views
{
bool isFavourite (const juce::PropertiesFile& settings, const juce::String& presetId)
{
    return settings.getBoolValue (favouriteKey (presetId), false);
}

void storeFavourite (juce::PropertiesFile& settings, const juce::String& presetId, bool favourite)
{
    storeSetting (settings, favouriteKey (presetId), favourite ? "1" : "0");
}
} // namespace vantles::ui::views
