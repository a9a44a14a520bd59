/*
 * Tests the factory preset set as a whole. Every catalogue entry must have a readable document
 * listing each sound parameter once and in range, and loading must not depend on what was loaded
 * before or touch the session tempo. Each preset must render its phrase cleanly at its category's
 * loudness, without clicks or overs, and no two may sound alike. Signature labels must match the
 * loaded settings, and the whole set must together reach every wave, filter, drive mode,
 * modulation source and destination. The preset list is built from one catalogue load and shared
 * by the plain tests and the parameterised sound suite.
 */
#include "PresetPhrase.h"

#include "engine/LfoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace vantles::test;

namespace
{
constexpr double renderRate = 44100.0;
constexpr float loudestPeak = 1.0f;             // 0 dBFS
constexpr float quietestPeak = 0.031622777f;    // -30 dBFS
constexpr double smallestBassCorrelation = 0.4; // a bass loses at most 1.5 dB when summed to mono
// The one parameter preset documents must leave out; every test either skips it or checks it on
// its own, which is why the count check expects one fewer entry than the processor has parameters.
const juce::String sessionTempoId ("lfoSyncBpm");

// One catalogue entry paired with the ID of the category it came from and the phrase kind that
// category plays.
struct FactoryPreset
{
    const vantles::presets::PresetEntry* entry;
    juce::String categoryId;
    phrase::Kind kind;
};

std::vector<FactoryPreset> factoryPresets()
{
    // Loaded once per process; the entry pointers stored below point into this static, so they
    // stay valid for the whole test run.
    static const auto catalogue = vantles::presets::Catalogue::load();
    std::vector<FactoryPreset> result;

    for (const auto& category : catalogue.categories)
        for (const auto& entry : category.entries)
            result.push_back ({&entry, category.id, phrase::kindForCategory (category.id)});

    return result;
}

// A document's values by parameter ID; a second entry for one ID is reported as a failure.
std::map<juce::String, double> documentValues (const juce::XmlElement& document)
{
    std::map<juce::String, double> values;

    // emplace reports false for a repeated ID and keeps the first value; a PARAM with no value
    // attribute maps to NaN, so the finiteness check catches it.
    for (const auto* param : document.getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (
            values.emplace (param->getStringAttribute ("id"), param->getDoubleAttribute ("value", std::nan ("")))
                .second)
            << "listed twice: " << param->getStringAttribute ("id");

    return values;
}

float valueOf (const juce::RangedAudioParameter& parameter)
{
    // Plain value from the current normalised value; for a linear range of 0 to 20 at normalised
    // 0.5 this gives 10.
    return parameter.convertFrom0to1 (parameter.getValue());
}
} // namespace

TEST (FactoryPresets, EveryEntryHasAnEmbeddedDocumentNamedLikeIt)
{
    const auto presets = factoryPresets();
    // The catalogue must hold exactly 64 entries; the sound suite runs once for each.
    ASSERT_EQ (presets.size(), 64u);

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.entry->xml.toStdString());
        EXPECT_TRUE (preset.entry->available);
        const auto document = vantles::presets::factoryPresetDocument (preset.entry->xml);
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (document->hasTagName ("PARAMS"));
        EXPECT_EQ (document->getStringAttribute ("displayName"), preset.entry->displayName);
    }
}

TEST (FactoryPresets, EveryDocumentListsEverySoundParameterOnceWithAFiniteValueInRange)
{
    VantlesAudioProcessor processor;

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.entry->xml.toStdString());
        const auto document = vantles::presets::factoryPresetDocument (preset.entry->xml);
        ASSERT_NE (document, nullptr);
        const auto values = documentValues (*document);
        // The map cannot hold duplicate keys, so an equal size plus a successful lookup for each
        // parameter means each is listed exactly once.
        EXPECT_EQ (values.size(), (size_t) processor.getParameters().size() - 1);
        EXPECT_EQ (values.count (sessionTempoId), 0u) << "the tempo belongs to the session";

        for (auto* parameter : processor.getParameters())
        {
            const auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged.paramID == sessionTempoId)
                continue;

            const auto found = values.find (ranged.paramID);
            ASSERT_NE (found, values.end()) << "missing " << ranged.paramID;

            const auto value = (float) found->second;
            const auto& range = ranged.getNormalisableRange();
            EXPECT_TRUE (std::isfinite (value)) << ranged.paramID;
            EXPECT_GE (value, range.start) << ranged.paramID;
            EXPECT_LE (value, range.end) << ranged.paramID;

            // An interval of 1 or more marks a stepped parameter, whose stored value must be
            // whole: 2.0 passes and 2.5 fails.
            if (range.interval >= 1.0f)
            {
                EXPECT_EQ (value, std::round (value)) << ranged.paramID << " is not a whole choice";
            }
        }
    }
}

TEST (FactoryPresets, LoadingGivesTheSameSettingsWhateverWasLoadedBefore)
{
    VantlesAudioProcessor processor;
    auto scramble = 0.1f;

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.entry->xml.toStdString());

        // Move every control somewhere else first, so that a parameter the document left out would show.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (scramble = std::fmod (scramble + 0.37f, 1.0f));

        const auto document = vantles::presets::factoryPresetDocument (preset.entry->xml);
        ASSERT_NE (document, nullptr);
        processor.applyPresetState (*document);
        const auto values = documentValues (*document);

        for (auto* parameter : processor.getParameters())
        {
            const auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged.paramID == sessionTempoId)
                continue;

            // at throws if the document left this ID out, and the test then fails.
            const auto expected = (float) values.at (ranged.paramID);
            EXPECT_NEAR (valueOf (ranged), expected, 1.0e-4f * juce::jmax (1.0f, std::abs (expected)))
                << ranged.paramID;
        }
    }
}

TEST (FactoryPresets, LoadingAPresetKeepsTheSessionsTempo)
{
    VantlesAudioProcessor processor;
    auto* tempo = processor.apvts.getParameter (sessionTempoId);
    ASSERT_NE (tempo, nullptr);

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.entry->xml.toStdString());
        // Set to 93 before each load, so a preset that wrote the tempo would show here instead of
        // passing on an earlier value.
        tempo->setValueNotifyingHost (tempo->convertTo0to1 (93.0f));

        const auto document = vantles::presets::factoryPresetDocument (preset.entry->xml);
        ASSERT_NE (document, nullptr);
        processor.applyPresetState (*document);

        EXPECT_NEAR (valueOf (*tempo), 93.0f, 1.0e-3f);
        // Applying a factory preset must leave presetDirty cleared.
        EXPECT_FALSE (processor.presetDirty.load());

        // The saved state still holds the session's tempo, so reopening the session brings it back.
        const auto saved = processor.createStateXml();
        ASSERT_NE (saved, nullptr);
        // Checks the state the processor would save, not just the live parameter.
        EXPECT_NEAR (documentValues (*saved).at (sessionTempoId), 93.0, 1.0e-3);
    }
}

namespace
{
class FactoryPresetSound : public ::testing::TestWithParam<FactoryPreset>
{
};

std::string presetTestName (const ::testing::TestParamInfo<FactoryPreset>& info)
{
    // The test name is the XML name up to its last dot, without the extension.
    return info.param.entry->xml.upToLastOccurrenceOf (".", false, false).toStdString();
}

bool isBass (const juce::String& categoryId)
{
    // Any category whose ID starts with "bass" also gets the mono-compatibility check.
    return categoryId.startsWith ("bass");
}
} // namespace

TEST_P (FactoryPresetSound, PlaysItsPhraseCleanlyAtItsCategorysLoudness)
{
    const auto& preset = GetParam();
    const auto audio = phrase::renderFactoryPreset (preset.entry->xml, preset.kind, renderRate);
    auto peak = 0.0f;
    auto sum = 0.0;
    auto finite = true;

    // One pass over every channel collects whether any sample is not finite, the absolute peak and
    // the plain sum used for the DC check.
    for (auto channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        for (auto j = 0; j < audio.getNumSamples(); ++j)
        {
            const auto sample = audio.getSample (channel, j);
            finite = finite && std::isfinite (sample);
            peak = juce::jmax (peak, std::abs (sample));
            sum += sample;
        }
    }

    ASSERT_TRUE (finite);
    EXPECT_LT (peak, loudestPeak);
    EXPECT_GT (peak, quietestPeak);
    // The mean over every sample of every channel; a stereo render of 44100 samples divides by
    // 88200.
    EXPECT_LT (std::abs (sum / (audio.getNumChannels() * audio.getNumSamples())), phrase::largestDcOffset);
    // Each category has its own loudness target; the measured integrated loudness must fall within
    // the shared tolerance of it.
    EXPECT_NEAR (measure::integratedLoudness (audio, renderRate), phrase::loudnessTargetLufs (preset.categoryId),
                 phrase::loudnessToleranceDb);

    if (isBass (preset.categoryId))
    {
        EXPECT_GE (measure::correlation (audio), smallestBassCorrelation) << "a bass must hold up in mono";
    }
}

TEST_P (FactoryPresetSound, StartsNotesWithoutAClickWhileTheLastOneSounds)
{
    const auto& preset = GetParam();
    const auto audio = phrase::renderRetrigger (preset.entry->xml, preset.kind, renderRate);
    const auto notes = phrase::retriggerNotesFor (preset.kind);

    // Starts at the second note, because only a note that begins while an earlier one sounds is a
    // retrigger to check for a click.
    for (size_t i = 1; i < notes.size(); ++i)
    {
        SCOPED_TRACE ("note " + std::to_string (i + 1));
        EXPECT_LE (measure::clickAtNoteStart (audio, phrase::startSample (notes[i], renderRate), renderRate),
                   phrase::clickLimitDb);
    }
}

TEST_P (FactoryPresetSound, HeldNotesStayBelowFullScaleAcrossTheKeyboard)
{
    // Each held note is reported with its note number, mod wheel and aftertouch, so a failure
    // names the combination that went over.
    for (const auto& held : phrase::heldNotePeaks (GetParam().entry->xml, renderRate))
    {
        EXPECT_LE (held.truePeakDb, phrase::truePeakLimitDb)
            << "note " << held.note.number << ", mod wheel " << held.note.modWheel << ", aftertouch "
            << held.note.aftertouch;
    }
}

// One instance per catalogue entry; the preset list is built when the suite is registered.
INSTANTIATE_TEST_SUITE_P (Every, FactoryPresetSound, ::testing::ValuesIn (factoryPresets()), presetTestName);

TEST (FactoryPresets, NoTwoPresetsSoundTheSame)
{
    const auto presets = factoryPresets();
    std::vector<std::vector<float>> profiles;

    for (const auto& preset : presets)
        profiles.push_back (phrase::spectralProfile (
            phrase::renderFactoryPreset (preset.entry->xml, preset.kind, renderRate), renderRate));

    // Every unordered pair once: 64 presets give 64 × 63 / 2 = 2016 comparisons.
    for (size_t i = 0; i < profiles.size(); ++i)
        for (size_t k = i + 1; k < profiles.size(); ++k)
            EXPECT_GT (phrase::spectralDistance (profiles[i], profiles[k]), phrase::smallestDistanceDb)
                << presets[i].entry->xml << " and " << presets[k].entry->xml;
}

namespace
{
// The parameter a signature label describes; "MODE" names the drive mode or the oscillator mix.
const std::map<juce::String, juce::StringArray> signatureParameters{
    {"DETUNE", {"osc2Detune"}},   {"CUTOFF", {"filterCutoff"}},    {"DRIVE", {"drive"}},
    {"FOLD", {"drive"}},          {"LFO", {"lfo1Rate"}},           {"DRIFT", {"oscDrift"}},
    {"WAVE", {"osc1Wave"}},       {"RESO", {"filterReso"}},        {"FILTER", {"filterModel"}},
    {"ENV", {"filterEnvAmount"}}, {"MODE", {"driveMode", "mode"}}, {"VEL", {"velToDrive"}},
    {"GLIDE", {"glideTime"}},     {"LEGATO", {"legato"}},          {"DCW", {"osc1DcwDepth"}},
    {"PW", {"osc1PulseWidth"}},
};

// A shown number matches when the parameter rounds to it at the number of decimals shown.
bool numberMatches (float actual, const juce::String& shown)
{
    auto scale = 1.0;

    // The unit scales the parameter back to the shown number: "1.5 kHz" compares 1.5 with the
    // value / 1000, and "250 ms" compares 250 with the value / 0.001, so the parameter is in
    // seconds; any other unit uses a scale of 1.
    if (shown.endsWith ("kHz"))
        scale = 1000.0;
    else if (shown.endsWith ("ms"))
        scale = 0.001;

    const auto number = shown.upToFirstOccurrenceOf (" ", false, false);
    // The count of digits after the point sets the tolerance: "1.25 kHz" has 2 decimals, so the
    // check allows 0.005 and matches 1245 to 1255.
    const auto decimals = number.containsChar ('.') ? number.fromFirstOccurrenceOf (".", false, false).length() : 0;
    return std::abs (actual / scale - number.getDoubleValue()) <= 0.5 * std::pow (10.0, -decimals) + 1.0e-6;
}

juce::String choiceText (VantlesAudioProcessor& processor, const juce::String& parameterId)
{
    // The parameter's current value as its display text, used for choices such as the LFO sync
    // mode and the drive mode.
    return processor.apvts.getParameter (parameterId)->getCurrentValueAsText();
}

bool signatureMatches (VantlesAudioProcessor& processor, const juce::String& label, const juce::String& parameterId,
                       const juce::String& shown)
{
    auto* parameter = processor.apvts.getParameter (parameterId);

    // Choice and bool parameters compare by their displayed text, ignoring case.
    if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr ||
        dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        return parameter->getCurrentValueAsText().equalsIgnoreCase (shown);

    // A rate shown without Hz is a tempo division: it matches only when the LFO is synced and the
    // rate's normalised value selects the division with that label.
    if (parameterId == "lfo1Rate" && !shown.endsWith ("Hz"))
        return choiceText (processor, "lfo1Sync") == "sync" &&
               shown == vantles::engine::lfoSyncDivisions[(size_t) vantles::engine::lfoSyncDivisionIndex (
                                                              parameter->getValue())]
                            .label;

    // A rate in Hz counts only while the LFO runs free.
    if (parameterId == "lfo1Rate" && choiceText (processor, "lfo1Sync") != "free")
        return false;

    // FOLD reads the drive amount, so it matches only when the drive mode is fold.
    if (label == "FOLD" && choiceText (processor, "driveMode") != "fold")
        return false;

    return numberMatches (valueOf (*dynamic_cast<juce::RangedAudioParameter*> (parameter)), shown);
}
} // namespace

TEST (FactoryPresets, SignaturesShowThePresetsOwnSettings)
{
    VantlesAudioProcessor processor;
    auto signatures = 0;

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.entry->xml.toStdString());
        const auto document = vantles::presets::factoryPresetDocument (preset.entry->xml);
        ASSERT_NE (document, nullptr);
        processor.applyPresetState (*document);
        // Counts presets that carry any signature at all.
        signatures += preset.entry->signature.empty() ? 0 : 1;

        for (const auto& [label, shown] : preset.entry->signature)
        {
            const auto found = signatureParameters.find (label);
            ASSERT_NE (found, signatureParameters.end()) << "unknown label " << label;
            auto matches = false;

            // MODE tries both of its parameters; a match with either one is enough.
            for (const auto& id : found->second)
                matches = matches || signatureMatches (processor, label, id, shown);

            EXPECT_TRUE (matches) << label << " " << shown;
        }
    }

    // Exactly 17 presets carry a signature.
    EXPECT_EQ (signatures, 17);
}

TEST (FactoryPresets, TheSetUsesTheWholeSynthesizer)
{
    VantlesAudioProcessor processor;
    std::set<juce::String> heard;
    const auto value = [&processor] (const char* id) { return valueOf (*processor.apvts.getParameter (id)); };

    for (const auto& preset : factoryPresets())
    {
        const auto document = vantles::presets::factoryPresetDocument (preset.entry->xml);
        ASSERT_NE (document, nullptr);
        processor.applyPresetState (*document);

        // Only what reaches the output counts: a waveform on an audible oscillator, a colour of audible noise, and so
        // on.
        if (value ("osc1Level") > -60.0f)
            heard.insert ("wave " + choiceText (processor, "osc1Wave"));

        // Oscillator levels above -60 count as audible here; the sub and noise use -90.
        if (value ("osc2Level") > -60.0f)
            heard.insert ("wave " + choiceText (processor, "osc2Wave"));

        // The sub's wave is recorded only when the sub mode reads pd.
        if (value ("subLevel") > -90.0f && choiceText (processor, "subMode") == "pd")
            heard.insert ("wave " + choiceText (processor, "subWave"));

        if (value ("filterEnabled") > 0.5f)
            heard.insert ("filter " + choiceText (processor, "filterModel"));

        // A drive mode counts only when the drive is enabled and its amount is above zero.
        if (value ("driveEnabled") > 0.5f && value ("drive") > 0.0f)
            heard.insert ("drive " + choiceText (processor, "driveMode"));

        if (value ("noiseLevel") > -90.0f)
            heard.insert ("noise " + choiceText (processor, "noiseColour"));

        if (value ("subLevel") > -90.0f)
            heard.insert ("sub " + choiceText (processor, "subRouting"));

        if (value ("syncOsc1") > 0.5f && value ("osc1Level") > -60.0f)
            heard.insert ("sync osc 1");

        if (value ("syncOsc2") > 0.5f && value ("osc2Level") > -60.0f)
            heard.insert ("sync osc 2");

        // Any nonzero drive gain counts as makeup, even when the drive amount is zero.
        if (value ("driveEnabled") > 0.5f && value ("driveGain") != 0.0f)
            heard.insert ("drive makeup");

        if (value ("driveEnabled") > 0.5f && value ("drive") > 0.0f && value ("driveAutoMakeup") > 0.5f)
            heard.insert ("auto makeup");

        if (value ("legato") > 0.5f)
            heard.insert ("play legato");

        // Octave and phase mode are recorded for every preset, whether audible or not.
        heard.insert ("octave " + choiceText (processor, "octave"));
        heard.insert ("phase " + choiceText (processor, "phaseMode"));

        // Four slots, mod1 to mod4; a slot counts only when its source and destination are not off
        // and its amount is nonzero.
        for (auto slot = 1; slot <= 4; ++slot)
        {
            const auto prefix = "mod" + juce::String (slot);

            if (choiceText (processor, prefix + "Source") != "off" &&
                choiceText (processor, prefix + "Dest") != "off" && value ((prefix + "Amount").toRawUTF8()) != 0.0f)
            {
                heard.insert ("source " + choiceText (processor, prefix + "Source"));
                heard.insert ("destination " + choiceText (processor, prefix + "Dest"));
            }
        }
    }

    // Reports each expected name the set never reached; heard is a set, so the count is 0 or 1.
    const auto expectAll = [&heard] (const juce::String& kind, const juce::StringArray& names)
    {
        for (const auto& name : names)
            EXPECT_EQ (heard.count (kind + " " + name), 1u) << kind << " " << name << " is never heard";
    };

    expectAll ("wave",
               {"saw", "square", "pulse", "sinepulse", "halfsine", "ressaw", "restriangle", "restrapezoid", "pwm"});
    expectAll ("filter", {"moog", "tb303", "steiner", "phase"});
    expectAll ("drive", {"soft", "diode", "fold"});
    expectAll ("noise", {"white", "pink", "brown"});
    expectAll ("source", {"velocity", "key", "mod wheel", "aftertouch", "lfo 1", "dcw env osc 1", "dcw env osc 2"});
    expectAll ("destination", {"cutoff",  "drive",       "amp",        "osc1 dcw",    "osc2 dcw",       "sub level",
                               "pitch",   "osc1 level",  "osc2 level", "osc2 detune", "osc2 detune hz", "osc2 phase",
                               "sub dcw", "resonance",   "filter env", "drift",       "lfo1 rate",      "lfo1 depth",
                               "output",  "noise level", "osc1 pw",    "osc2 pw"});
    expectAll ("sub", {"pre drive", "post filter"});
    expectAll ("sync", {"osc 1", "osc 2"});
    expectAll ("drive", {"makeup"});
    expectAll ("auto", {"makeup"});
    expectAll ("octave", {"-2", "-1", "0", "+1", "+2"});
    expectAll ("phase", {"free", "first", "per"});
    expectAll ("play", {"legato"});
}
