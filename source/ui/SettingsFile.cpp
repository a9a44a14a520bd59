#include "ui/SettingsFile.h"

#include "processor/XmlInput.h"

#include <map>
#include <mutex>

namespace vantles::ui
{
namespace
{
constexpr int lockTimeoutMilliseconds = 2000;

// What this program shares about one settings file: the lock that serialises its writers, here and in other
// processes, and the writes not saved yet (their save failed, or they could not take the lock), which every later
// write, and the closing of any settings object, takes along until one is saved.
struct SharedSettingsFile
{
    explicit SharedSettingsFile (const juce::File& file)
        : processLock (settingsLockName (file))
    {
    }

    juce::CriticalSection writerLock;
    juce::InterProcessLock processLock;
    juce::StringPairArray unsavedWrites { false };
};

SharedSettingsFile& sharedSettingsFile (const juce::File& file)
{
    static std::mutex mutex;
    static std::map<juce::String, std::unique_ptr<SharedSettingsFile>> files;

    const std::scoped_lock lock (mutex);
    auto& shared = files[file.getFullPathName()];

    if (shared == nullptr)
        shared = std::make_unique<SharedSettingsFile> (file);

    return *shared;
}

// Held from a reload through the save. Should another process keep the lock longer than any write takes, the
// writer goes on without it rather than hang the editor.
class ScopedWriterLock
{
public:
    explicit ScopedWriterLock (SharedSettingsFile& sharedFile)
        : shared (sharedFile), inProcess (shared.writerLock),
          heldAcrossProcesses (shared.processLock.enter (lockTimeoutMilliseconds))
    {
    }

    ~ScopedWriterLock()
    {
        if (heldAcrossProcesses)
            shared.processLock.exit();
    }

    bool holdsAcrossProcesses() const noexcept { return heldAcrossProcesses; }

private:
    SharedSettingsFile& shared;
    const juce::ScopedLock inProcess;
    const bool heldAcrossProcesses;

    JUCE_DECLARE_NON_COPYABLE (ScopedWriterLock)
};

// JUCE reads the file with a parser that over-reads or hangs on some texts, and parses every value again when it
// saves. A file that would do either is kept aside under another name, and the settings read as empty.
void setAside (const juce::File& file)
{
    file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable"));
}

void setAsideIfUnreadable (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (file.existsAsFile() && file.loadFileAsData (bytes)
        && checkXmlText (static_cast<const char*> (bytes.getData()), bytes.getSize()) == XmlTextCheck::rejected)
        setAside (file);
}

void forgetIfUnreadable (juce::PropertiesFile& settings)
{
    const auto& values = settings.getAllProperties().getAllValues();

    for (const auto& value : values)
    {
        if (checkXmlText (value.toRawUTF8(), value.getNumBytesAsUTF8()) == XmlTextCheck::rejected)
        {
            setAside (settings.getFile());
            settings.clear();
            settings.setNeedsToBeSaved (false);
            return;
        }
    }
}

// Each opener saves every key it holds: it first takes in what the others saved, then the writes of this program not
// saved yet.
void takeInSavedSettings (juce::PropertiesFile& settings, const SharedSettingsFile& shared)
{
    setAsideIfUnreadable (settings.getFile());
    settings.reload();
    forgetIfUnreadable (settings);

    for (auto i = 0; i < shared.unsavedWrites.size(); ++i)
        settings.setValue (shared.unsavedWrites.getAllKeys()[i], shared.unsavedWrites.getAllValues()[i]);
}

// Under the lock across processes.
void saveWithUnsavedWrites (juce::PropertiesFile& settings, SharedSettingsFile& shared)
{
    takeInSavedSettings (settings, shared);

    // A reload keeps the values in memory, so an unsaved write may look unchanged to JUCE though the file lacks it.
    settings.setNeedsToBeSaved (true);

    if (settings.saveIfNeeded())
        shared.unsavedWrites.clear();
    else
        settings.setNeedsToBeSaved (false); // retried by the next write, after its reload, not by JUCE's stale save
}

// The settings object the openers get: when it goes, it saves the writes that waited for the lock or whose save
// failed, as a write would, so they outlast the program when no other write follows.
class SettingsFile final : public juce::PropertiesFile
{
public:
    using juce::PropertiesFile::PropertiesFile;

    ~SettingsFile() override
    {
        auto& shared = sharedSettingsFile (getFile());
        const ScopedWriterLock writerLock (shared);

        if (writerLock.holdsAcrossProcesses() && shared.unsavedWrites.size() > 0)
            saveWithUnsavedWrites (*this, shared);
    }
};
} // namespace

juce::String settingsLockName (const juce::File& settingsFile)
{
    return settingsFile.getFileName() + "." + juce::String::toHexString (settingsFile.getFullPathName().hashCode64());
}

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
    const auto options = settingsFileOptions();
    const auto file = options.getDefaultFile();
    const ScopedWriterLock lock (sharedSettingsFile (file));

    setAsideIfUnreadable (file);
    std::unique_ptr<juce::PropertiesFile> settings = std::make_unique<SettingsFile> (file, options);
    forgetIfUnreadable (*settings);
    return settings;
}

void storeSetting (juce::PropertiesFile& settings, const juce::String& key, const juce::var& value)
{
    auto& shared = sharedSettingsFile (settings.getFile());
    const ScopedWriterLock lock (shared);

    shared.unsavedWrites.set (key, value.toString());

    // A save without the other processes' lock could drop what they write meanwhile: the write stays unsaved, as after
    // a failed save, and the next write or the closing of the file takes it along.
    if (! lock.holdsAcrossProcesses())
    {
        settings.setValue (key, value);
        settings.setNeedsToBeSaved (false);
        return;
    }

    saveWithUnsavedWrites (settings, shared);
}

void reloadSettings (juce::PropertiesFile& settings)
{
    auto& shared = sharedSettingsFile (settings.getFile());
    const ScopedWriterLock lock (shared);
    takeInSavedSettings (settings, shared);
    settings.setNeedsToBeSaved (false); // what this program has not saved yet waits for its next write
}
} // namespace vantles::ui
