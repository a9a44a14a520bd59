#include "ui/PresetFiles.h"

#include <cwctype>

#if JUCE_LINUX || JUCE_BSD
 #include <locale.h>
#endif

namespace vantles::ui
{
namespace
{
bool isLetterOrDigit (juce::juce_wchar c)
{
   #if JUCE_LINUX || JUCE_BSD
    // The process locale is the host's choice, and under "C" no letter outside ASCII counts; classify in a fixed
    // UTF-8 locale so one name gives the same file in every host.
    static const locale_t utf8 = newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) nullptr);

    if (utf8 != (locale_t) nullptr)
        return iswalnum_l ((wint_t) c, utf8) != 0;
   #endif

    return std::iswalnum ((wint_t) c) != 0;
}

bool isKept (juce::juce_wchar c)
{
    return isLetterOrDigit (c) || c == ' ' || c == '-' || c == '.' || c == '_';
}
} // namespace

juce::File userPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Vantles")
        .getChildFile ("User");
}

juce::String sanitisePresetFileName (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return "preset";

    juce::String result;
    result.preallocateBytes (trimmed.getNumBytesAsUTF8());

    for (auto p = trimmed.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        result += isKept (c) ? c : (juce::juce_wchar) '_';
    }

    return result;
}
} // namespace vantles::ui
