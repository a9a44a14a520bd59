/*
 * Pins the processor's whole parameter list to a table. The table is compared row by row and in
 * order: id, version hint, name, label, flags, the real values at normalised 0, 0.5 and 1, the
 * default and the exact range settings. Each row's kind selects the JUCE class the parameter must
 * be, and whether values are snapped before comparing. A second test pins the skews that logRange
 * and timeRange produce. A third checks that every choice parameter shows one of the shared choice
 * lists, item for item, and that the number of choice parameters listed there equals the number
 * the processor has.
 */
#include "processor/ParameterLayout.h"
#include "processor/ChoiceLists.h"
#include "processor/VantlesAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The kind decides which parameter class a row must be and whether its values are snapped to legal
// values before comparing.
enum class Kind { floating, choice, boolean };

struct ParameterRow
{
    const char* id;
    Kind kind;
    // For the skewed rows, atHalf is the geometric mean of the ends. For example, 20 to 20000
    // gives √400000 ≈ 632.455, and 0.05 to 20 gives √1 = 1.
    float atZero, atHalf, atOne; // real values at normalised 0, 0.5 and 1
    float skew;                  // float parameters only
    // Compared both through the range conversion of the normalised default and against the raw
    // value the state holds.
    float defaultValue;          // real value, choice index or 0/1
    const char* name;
};

// One-letter aliases keep each table row on a single line.
constexpr auto F = Kind::floating;
constexpr auto C = Kind::choice;
constexpr auto B = Kind::boolean;
// This is the skew that puts normalised 0.5 at timeMid on the 0.001 to 4 range: log 0.5 /
// log((0.0632456 − 0.001) / 3.999) ≈ −0.6931 / −4.1627 ≈ 0.16651.
constexpr float timeSkew = 0.1665133f;
// The square root of 0.001 × 4, the geometric mean of the time range's ends.
constexpr float timeMid = 0.0632456f;

// Choice and bool rows give the snapped value at 0, 0.5 and 1 (a two-item choice rounds its middle down, a bool up).
const ParameterRow layoutTable[] = {
    { "osc1Wave", C, 0, 4, 8, 1, 0, "osc 1 wave" },
    { "osc1DcwDepth", F, 0, 0.5f, 1, 1, 0, "osc 1 dcw" },
    { "osc1DcwAttack", F, 0.001f, timeMid, 4, timeSkew, 0.005f, "osc 1 dcw attack" },
    { "osc1DcwDecay", F, 0.001f, timeMid, 4, timeSkew, 0.5f, "osc 1 dcw decay" },
    { "osc1DcwSustain", F, 0, 0.5f, 1, 1, 0.8f, "osc 1 dcw sustain" },
    { "osc1DcwRelease", F, 0.001f, timeMid, 4, timeSkew, 0.3f, "osc 1 dcw release" },
    { "osc1Level", F, -60, -27, 6, 1, 0, "osc 1 level" },
    { "osc1PulseWidth", F, 0.05f, 0.5f, 0.95f, 1, 0.5f, "osc 1 pw" },
    { "syncOsc1", B, 0, 1, 1, 1, 0, "osc 1 sync" },
    { "osc2Wave", C, 0, 4, 8, 1, 0, "osc 2 wave" },
    { "osc2DcwDepth", F, 0, 0.5f, 1, 1, 0, "osc 2 dcw" },
    { "osc2DcwAttack", F, 0.001f, timeMid, 4, timeSkew, 0.005f, "osc 2 dcw attack" },
    { "osc2DcwDecay", F, 0.001f, timeMid, 4, timeSkew, 0.5f, "osc 2 dcw decay" },
    { "osc2DcwSustain", F, 0, 0.5f, 1, 1, 0.8f, "osc 2 dcw sustain" },
    { "osc2DcwRelease", F, 0.001f, timeMid, 4, timeSkew, 0.3f, "osc 2 dcw release" },
    { "osc2Level", F, -60, -27, 6, 1, -60, "osc 2 level" },
    { "osc2Detune", F, -100, 0, 100, 1, 0, "osc 2 detune" },
    { "osc2DetuneHz", F, -20, 0, 20, 1, 0, "osc 2 detune hz" },
    { "detuneMode", C, 0, 0, 1, 1, 0, "detune mode" },
    { "osc2PhaseOffset", F, -180, 0, 180, 1, 0, "osc 2 phase" },
    { "osc2PulseWidth", F, 0.05f, 0.5f, 0.95f, 1, 0.5f, "osc 2 pw" },
    { "syncOsc2", B, 0, 1, 1, 1, 0, "osc 2 sync" },
    { "oscDrift", F, 0, 0.5f, 1, 1, 0, "drift" },
    { "subMode", C, 0, 0, 1, 1, 0, "sub mode" },
    { "subWave", C, 0, 4, 8, 1, 0, "sub wave" },
    { "subDcwDepth", F, 0, 0.5f, 1, 1, 0, "sub dcw" },
    { "subLevel", F, -120, -60, 0, 1, -90, "sub" },
    { "subRouting", C, 0, 0, 1, 1, 0, "sub routing" },
    { "noiseLevel", F, -90, -45, 0, 1, -90, "noise level" },
    { "noiseColour", C, 0, 1, 2, 1, 0, "noise colour" },
    { "noiseRouting", F, 0, 0.5f, 1, 1, 0, "noise routing" },
    { "mode", C, 0, 0, 1, 1, 0, "mode" },
    { "driveEnabled", B, 0, 1, 1, 1, 1, "drive enabled" },
    { "drive", F, 0, 12, 24, 1, 0, "drive" },
    { "velToDrive", F, 0, 0.5f, 1, 1, 0, "vel\xe2\x86\x92" "drive" },
    { "driveGain", F, -12, 6, 24, 1, 0, "drive makeup" },
    { "driveAutoMakeup", B, 0, 1, 1, 1, 0, "auto makeup" },
    { "driveMode", C, 0, 1, 2, 1, 0, "drive mode" },
    { "drivePosition", C, 0, 0, 1, 1, 0, "drive position" },
    { "filterEnabled", B, 0, 1, 1, 1, 1, "filter enabled" },
    { "filterCutoff", F, 20, 632.455f, 20000, 0.1988938f, 20000, "cutoff" },
    { "filterReso", F, 0, 0.5f, 1, 1, 0, "resonance" },
    { "filterEnvAmount", F, -48, 0, 48, 1, 0, "env amount" },
    { "velToFilterEnv", F, 0, 0.5f, 1, 1, 0, "vel\xe2\x86\x92" "filter" },
    { "filterModel", C, 0, 2, 3, 1, 0, "filter model" },
    { "filterAttack", F, 0.001f, timeMid, 4, timeSkew, 0.005f, "filter attack" },
    { "filterDecay", F, 0.001f, timeMid, 4, timeSkew, 0.5f, "filter decay" },
    { "filterSustain", F, 0, 0.5f, 1, 1, 0.6f, "filter sustain" },
    { "filterRelease", F, 0.001f, timeMid, 4, timeSkew, 0.3f, "filter release" },
    { "ampAttack", F, 0.001f, timeMid, 4, timeSkew, 0.005f, "amp attack" },
    { "ampDecay", F, 0.001f, timeMid, 4, timeSkew, 0.1f, "amp decay" },
    { "ampSustain", F, 0, 0.5f, 1, 1, 1, "amp sustain" },
    { "ampRelease", F, 0.001f, timeMid, 4, timeSkew, 0.2f, "amp release" },
    { "glideTime", F, 0, 0.3535534f, 2, 0.4f, 0, "glide" },
    { "legato", B, 0, 1, 1, 1, 0, "legato" },
    { "phaseMode", C, 0, 1, 2, 1, 2, "phase" },
    { "stereoMode", C, 0, 0, 1, 1, 1, "stereo" },
    { "octave", C, 0, 2, 4, 1, 2, "octave" },
    { "outputGain", F, -60, -27, 6, 1, -6, "output" },
    { "lfo1Rate", F, 0.05f, 1, 20, 0.2276702f, 1, "lfo 1 rate" },
    { "lfo1Depth", F, 0, 0.5f, 1, 1, 0, "lfo 1 depth" },
    { "lfo1Shape", C, 0, 2, 3, 1, 0, "lfo 1 shape" },
    { "lfo1Sync", C, 0, 0, 1, 1, 0, "lfo 1 sync" },
    { "lfoSyncBpm", F, 40, 140, 240, 1, 120, "sync bpm" },
    { "lfo1Phase", F, -180, 0, 180, 1, 0, "lfo 1 phase" },
    { "lfo1Retrig", C, 0, 0, 1, 1, 0, "lfo 1 retrig" },
    { "mod1Source", C, 0, 4, 7, 1, 1, "mod 1 src" },
    { "mod1Dest", C, 0, 11, 22, 1, 3, "mod 1 dst" },
    { "mod1Amount", F, -1, 0, 1, 1, 0.5f, "mod 1 amt" },
    { "matrix1Curve", C, 0, 0, 1, 1, 0, "mod 1 curve" },
    { "mod2Source", C, 0, 4, 7, 1, 0, "mod 2 src" },
    { "mod2Dest", C, 0, 11, 22, 1, 0, "mod 2 dst" },
    { "mod2Amount", F, -1, 0, 1, 1, 0, "mod 2 amt" },
    { "matrix2Curve", C, 0, 0, 1, 1, 0, "mod 2 curve" },
    { "mod3Source", C, 0, 4, 7, 1, 0, "mod 3 src" },
    { "mod3Dest", C, 0, 11, 22, 1, 0, "mod 3 dst" },
    { "mod3Amount", F, -1, 0, 1, 1, 0, "mod 3 amt" },
    { "matrix3Curve", C, 0, 0, 1, 1, 0, "mod 3 curve" },
    { "mod4Source", C, 0, 4, 7, 1, 0, "mod 4 src" },
    { "mod4Dest", C, 0, 11, 22, 1, 0, "mod 4 dst" },
    { "mod4Amount", F, -1, 0, 1, 1, 0, "mod 4 amt" },
    { "matrix4Curve", C, 0, 0, 1, 1, 0, "mod 4 curve" },
};

// Relative tolerance: the log ranges are computed in single precision.
void expectNear (float expected, float actual)
{
    // The tolerance is at least 1e-4, or 2e-6 of the expected value when that is larger; the 20000
    // Hz cutoff end allows 0.04.
    EXPECT_NEAR (expected, actual, std::max (1.0e-4f, std::abs (expected) * 2.0e-6f));
}
} // namespace

TEST (ParameterLayout, MatchesTheTableInOrder)
{
    VantlesAudioProcessor processor;
    const auto& params = processor.getParameters();
    // The table's size and a fixed count of 82 are both checked, so a new parameter fails until it
    // has a table row.
    ASSERT_EQ (params.size(), (int) std::size (layoutTable));
    ASSERT_EQ (params.size(), 82);

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = layoutTable[i];
        SCOPED_TRACE (row.id);
        // Every parameter must be a ranged parameter, since all the checks below read its
        // normalisable range.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // Asking for up to 100 characters keeps names from being shortened. The expected name is
        // decoded as UTF-8 so that names with non-ASCII bytes compare as text.
        EXPECT_EQ (ranged->getName (100), juce::String (juce::CharPointer_UTF8 (row.name)));
        EXPECT_EQ (ranged->getLabel(), "");
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());

        const auto& range = ranged->getNormalisableRange();
        // Float rows compare the raw conversion. Choice and bool rows are snapped first, which is
        // how the table's rounded middles arise.
        const auto realAt = [&] (float normalised)
        {
            const auto value = range.convertFrom0to1 (normalised);
            return row.kind == Kind::floating ? value : range.snapToLegalValue (value);
        };
        expectNear (row.atZero, realAt (0.0f));
        expectNear (row.atHalf, realAt (0.5f));
        expectNear (row.atOne, realAt (1.0f));
        expectNear (row.defaultValue, range.convertFrom0to1 (ranged->getDefaultValue()));
        // The state's raw atomic value must start at the default, in real units.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (row.id)->load(), row.defaultValue);

        switch (row.kind)
        {
            case Kind::floating:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                // Float parameters must carry the row's exact skew, no step interval, and the
                // one-sided skew.
                EXPECT_FLOAT_EQ (range.skew, row.skew);
                EXPECT_EQ (range.interval, 0.0f);
                EXPECT_FALSE (range.symmetricSkew);
                break;
            case Kind::choice:
                ASSERT_NE (dynamic_cast<juce::AudioParameterChoice*> (ranged), nullptr);
                break;
            case Kind::boolean:
                ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
                break;
        }
    }
}

TEST (ParameterLayout, LogRangeSkews)
{
    // Each skew puts normalised 0.5 on the geometric mean of the range's ends. For 20 to 20000
    // that mean is about 632.455, matching the cutoff row.
    EXPECT_FLOAT_EQ (vantles::timeRange().skew, 0.1665133f);
    EXPECT_FLOAT_EQ (vantles::logRange (20.0f, 20000.0f).skew, 0.1988938f);
    EXPECT_FLOAT_EQ (vantles::logRange (0.05f, 20.0f).skew, 0.2276702f);
    // Without two positive ends there is no geometric mean to aim at.
    EXPECT_EQ (vantles::logRange (0.0f, 2.0f).skew, 0.4f);
    // A lower end of zero or below gives the fixed skew of 0.4, as the glide range uses.
    EXPECT_EQ (vantles::logRange (-1.0f, 2.0f).skew, 0.4f);
}

TEST (ParameterLayout, ChoiceItemsAreTheLists)
{
    // Each list's items in order, and the parameters that show them.
    struct ChoiceList
    {
        const char* name;
        // A reference to the shared list itself, so the test compares the strings the processor
        // actually uses.
        const juce::StringArray& list;
        std::vector<const char*> items;
        std::vector<const char*> parameters;
    };

    const ChoiceList lists[] = {
        { "waveChoices",
          vantles::waveChoices,
          { "saw", "square", "pulse", "sinepulse", "halfsine", "ressaw", "restriangle", "restrapezoid", "pwm" },
          { "osc1Wave", "osc2Wave", "subWave" } },
        { "modeChoices", vantles::modeChoices, { "mix", "ring" }, { "mode" } },
        { "phaseModeChoices", vantles::phaseModeChoices, { "free", "first", "per" }, { "phaseMode" } },
        { "subModeChoices", vantles::subModeChoices, { "sine", "pd" }, { "subMode" } },
        { "detuneModeChoices", vantles::detuneModeChoices, { "cents", "hz" }, { "detuneMode" } },
        { "stereoModeChoices", vantles::stereoModeChoices, { "wide", "mono" }, { "stereoMode" } },
        { "octaveChoices", vantles::octaveChoices, { "-2", "-1", "0", "+1", "+2" }, { "octave" } },
        { "driveModeChoices", vantles::driveModeChoices, { "soft", "diode", "fold" }, { "driveMode" } },
        { "filterModelChoices",
          vantles::filterModelChoices,
          { "moog", "tb303", "steiner", "phase" },
          { "filterModel" } },
        { "noiseColourChoices", vantles::noiseColourChoices, { "white", "pink", "brown" }, { "noiseColour" } },
        { "drivePositionChoices", vantles::drivePositionChoices, { "pre filter", "post filter" }, { "drivePosition" } },
        { "subRoutingChoices", vantles::subRoutingChoices, { "pre drive", "post filter" }, { "subRouting" } },
        { "lfoShapeChoices", vantles::lfoShapeChoices, { "sin", "tri", "sqr", "s&h" }, { "lfo1Shape" } },
        { "lfoSyncChoices", vantles::lfoSyncChoices, { "free", "sync" }, { "lfo1Sync" } },
        { "lfoRetrigChoices", vantles::lfoRetrigChoices, { "free", "retrig" }, { "lfo1Retrig" } },
        { "curveChoices",
          vantles::curveChoices,
          { "lin", "exp" },
          { "matrix1Curve", "matrix2Curve", "matrix3Curve", "matrix4Curve" } },
        { "modSourceChoices",
          vantles::modSourceChoices,
          { "off", "velocity", "key", "mod wheel", "aftertouch", "lfo 1", "dcw env osc 1", "dcw env osc 2" },
          { "mod1Source", "mod2Source", "mod3Source", "mod4Source" } },
        { "modDestinationChoices",
          vantles::modDestinationChoices,
          { "off",        "cutoff",  "drive",       "amp",        "osc1 dcw",    "osc2 dcw",
            "sub level",  "pitch",   "osc1 level",  "osc2 level", "osc2 detune", "osc2 detune hz",
            "osc2 phase", "sub dcw", "resonance",   "filter env", "drift",       "lfo1 rate",
            "lfo1 depth", "output",  "noise level", "osc1 pw",    "osc2 pw" },
          { "mod1Dest", "mod2Dest", "mod3Dest", "mod4Dest" } },
    };

    // The count of shared lists is fixed, so a new list must be added here.
    ASSERT_EQ (std::size (lists), 18u);
    VantlesAudioProcessor processor;
    auto listed = 0;

    for (const auto& l : lists)
    {
        SCOPED_TRACE (l.name);
        // Joining with "|" lets one string comparison check the item count, wording and order
        // together.
        const auto expected =
            juce::StringArray (l.items.data(), static_cast<int> (l.items.size())).joinIntoString ("|");
        EXPECT_EQ (l.list.joinIntoString ("|"), expected);

        for (const auto* id : l.parameters)
        {
            const auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (id));
            ASSERT_NE (choice, nullptr) << id;
            EXPECT_EQ (choice->choices.joinIntoString ("|"), expected) << id;
            // listed counts every parameter checked above, so the final comparison shows the table
            // covers as many choice parameters as the processor has.
            ++listed;
        }
    }

    // No choice parameter is left out of the table.
    auto choiceParameters = 0;

    for (auto* parameter : processor.getParameters())
        choiceParameters += dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr ? 1 : 0;

    EXPECT_EQ (listed, choiceParameters);
}
