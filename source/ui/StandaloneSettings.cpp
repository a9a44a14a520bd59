#include "ui/StandaloneSettings.h"

#include "ui/SettingsFile.h"

namespace vantles::ui
{
StandaloneSettings::StandaloneSettings()
    : juce::PropertySet (settingsFileOptions().ignoreCaseOfKeyNames)
    , file (openSettingsFile())
{
    stored = file->getAllProperties();
    getAllProperties() = stored;
}

StandaloneSettings::~StandaloneSettings() = default;

void StandaloneSettings::propertyChanged()
{
    // Only the keys this object changed are written, so the others' newer values in the file stay.
    const auto& current = getAllProperties();

    for (auto i = 0; i < current.size(); ++i)
    {
        const auto& key = current.getAllKeys()[i];
        const auto& value = current.getAllValues()[i];

        if (! stored.containsKey (key) || stored[key] != value)
        {
            storeSetting (*file, key, value);
            stored.set (key, value);
        }
    }
}
} // namespace vantles::ui
