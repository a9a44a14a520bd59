/*
 * Builds the synth's parameter layout. Small helpers wrap JUCE's float, choice and bool
 * parameters, give each an ID with version hint 1 and push it onto a list that owns it. logRange
 * derives a skew that puts a range's normalised middle on the geometric mean of its ends, and
 * addAdsrParameters appends an envelope's four parameters by prefix. createParameterLayout calls
 * these in one fixed sequence, 82 parameters in all. That sequence is the order getParameters
 * returns, which the processor's parameter vector and MIDI-learn indices follow, so inserting or
 * moving an entry shifts the index of every later one.
 */
#include "ParameterLayout.h"

#include "ChoiceLists.h"
#include "VantlesAudioProcessor.h"

#include <cmath>

namespace vantles
{
namespace
{
    void addFloat (ParameterList& list, const juce::String& id, const juce::String& name,
                   juce::NormalisableRange<float> range, float defaultValue)
    {
        // The list takes ownership; the ID string given here is what the processor finds
        // parameters and registers listeners by.
        list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue));
    }

    void addLinear (ParameterList& list, const juce::String& id, const juce::String& name,
                    float start, float end, float defaultValue)
    {
        // Braced ends alone build a linear, continuous range: skew 1 and interval 0.
        addFloat (list, id, name, { start, end }, defaultValue);
    }

    void addChoice (ParameterList& list, const juce::String& id, const juce::String& name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
    }

    void addBool (ParameterList& list, const juce::String& id, const juce::String& name, bool defaultValue)
    {
        list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
    }
} // namespace

// JUCE maps normalised x to min + (max - min) * x^(1/skew); setting x = 0.5 equal to sqrt (min *
// max) and solving gives the skew below. For 20 to 20000 Hz: mean ≈ 632.5, ratio ≈ 0.0307, skew ≈
// 0.693 / 3.485 ≈ 0.199.
juce::NormalisableRange<float> logRange (float min, float max)
{
    // Kept when either end is not positive: with min 0, as for glideTime, the geometric mean is 0,
    // the ratio below is 0 and its log minus infinity, which would give a skew of 0.
    float skew = 0.4f;

    // Single precision on purpose: the stored skews are the float results.
    if (min > 0.0f && max > 0.0f)
        skew = std::log (0.5f) / std::log ((std::sqrt (min * max) - min) / (max - min));

    // Interval 0 keeps the range continuous; false makes the skew one-sided, growing from min
    // rather than symmetric about the centre.
    return { min, max, 0.0f, skew, false };
}

juce::NormalisableRange<float> timeRange()
{
    // Skew ≈ 0.166, so the normalised middle is about 0.063 s, the geometric mean of 1 ms and 4 s.
    return logRange (0.001f, 4.0f);
}

void addAdsrParameters (ParameterList& list, const juce::String& idPrefix, const juce::String& namePrefix,
                        float attack, float decay, float sustain, float release)
{
    // IDs join prefix and stage with no space and names with one: prefix "filter" gives
    // "filterAttack" and "filter attack". The three times share timeRange; sustain is a linear 0
    // to 1 level.
    addFloat (list, idPrefix + "Attack", namePrefix + " attack", timeRange(), attack);
    addFloat (list, idPrefix + "Decay", namePrefix + " decay", timeRange(), decay);
    addLinear (list, idPrefix + "Sustain", namePrefix + " sustain", 0.0f, 1.0f, sustain);
    addFloat (list, idPrefix + "Release", namePrefix + " release", timeRange(), release);
}
} // namespace vantles

juce::AudioProcessorValueTreeState::ParameterLayout VantlesAudioProcessor::createParameterLayout()
{
    using namespace vantles;
    ParameterList list;

    addChoice (list, "osc1Wave", "osc 1 wave", waveChoices, 0);
    addLinear (list, "osc1DcwDepth", "osc 1 dcw", 0.0f, 1.0f, 0.0f);
    addAdsrParameters (list, "osc1Dcw", "osc 1 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addLinear (list, "osc1Level", "osc 1 level", -60.0f, 6.0f, 0.0f);
    addLinear (list, "osc1PulseWidth", "osc 1 pw", 0.05f, 0.95f, 0.5f);
    addBool (list, "syncOsc1", "osc 1 sync", false);

    addChoice (list, "osc2Wave", "osc 2 wave", waveChoices, 0);
    addLinear (list, "osc2DcwDepth", "osc 2 dcw", 0.0f, 1.0f, 0.0f);
    addAdsrParameters (list, "osc2Dcw", "osc 2 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addLinear (list, "osc2Level", "osc 2 level", -60.0f, 6.0f, -60.0f);
    addLinear (list, "osc2Detune", "osc 2 detune", -100.0f, 100.0f, 0.0f);
    addLinear (list, "osc2DetuneHz", "osc 2 detune hz", -20.0f, 20.0f, 0.0f);
    addChoice (list, "detuneMode", "detune mode", detuneModeChoices, 0);
    addLinear (list, "osc2PhaseOffset", "osc 2 phase", -180.0f, 180.0f, 0.0f);
    addLinear (list, "osc2PulseWidth", "osc 2 pw", 0.05f, 0.95f, 0.5f);
    addBool (list, "syncOsc2", "osc 2 sync", false);
    addLinear (list, "oscDrift", "drift", 0.0f, 1.0f, 0.0f);

    addChoice (list, "subMode", "sub mode", subModeChoices, 0);
    addChoice (list, "subWave", "sub wave", waveChoices, 0);
    addLinear (list, "subDcwDepth", "sub dcw", 0.0f, 1.0f, 0.0f);
    addLinear (list, "subLevel", "sub", -120.0f, 0.0f, -90.0f);
    addChoice (list, "subRouting", "sub routing", subRoutingChoices, 0);

    addLinear (list, "noiseLevel", "noise level", -90.0f, 0.0f, -90.0f);
    addChoice (list, "noiseColour", "noise colour", noiseColourChoices, 0);
    addLinear (list, "noiseRouting", "noise routing", 0.0f, 1.0f, 0.0f);
    addChoice (list, "mode", "mode", modeChoices, 0);

    addBool (list, "driveEnabled", "drive enabled", true);
    addLinear (list, "drive", "drive", 0.0f, 24.0f, 0.0f);
    // The name is given as UTF-8 bytes, so CharPointer_UTF8 makes JUCE read it as UTF-8; the
    // literal is split because a hex escape runs on through hex digits, and the 'd' of "drive"
    // would otherwise join it.
    addLinear (list, "velToDrive", juce::CharPointer_UTF8 ("vel\xe2\x86\x92" "drive"), 0.0f, 1.0f, 0.0f);
    addLinear (list, "driveGain", "drive makeup", -12.0f, 24.0f, 0.0f);
    addBool (list, "driveAutoMakeup", "auto makeup", false);
    addChoice (list, "driveMode", "drive mode", driveModeChoices, 0);
    addChoice (list, "drivePosition", "drive position", drivePositionChoices, 0);

    addBool (list, "filterEnabled", "filter enabled", true);
    // Skew ≈ 0.199 puts the normalised middle near 632 Hz; the default, 20000, is the top of the
    // range.
    addFloat (list, "filterCutoff", "cutoff", logRange (20.0f, 20000.0f), 20000.0f);
    addLinear (list, "filterReso", "resonance", 0.0f, 1.0f, 0.0f);
    addLinear (list, "filterEnvAmount", "env amount", -48.0f, 48.0f, 0.0f);
    addLinear (list, "velToFilterEnv", juce::CharPointer_UTF8 ("vel\xe2\x86\x92" "filter"), 0.0f, 1.0f, 0.0f);
    addChoice (list, "filterModel", "filter model", filterModelChoices, 0);
    addAdsrParameters (list, "filter", "filter", 0.005f, 0.5f, 0.6f, 0.3f);
    addAdsrParameters (list, "amp", "amp", 0.005f, 0.1f, 1.0f, 0.2f);

    // With min 0 logRange keeps skew 0.4, so the middle is 2 × 0.5^2.5 ≈ 0.354 s rather than a
    // geometric mean.
    addFloat (list, "glideTime", "glide", logRange (0.0f, 2.0f), 0.0f);
    addBool (list, "legato", "legato", false);
    addChoice (list, "phaseMode", "phase", phaseModeChoices, 2);
    addChoice (list, "stereoMode", "stereo", stereoModeChoices, 1);
    addChoice (list, "octave", "octave", octaveChoices, 2);
    addLinear (list, "outputGain", "output", -60.0f, 6.0f, -6.0f);

    addFloat (list, "lfo1Rate", "lfo 1 rate", logRange (0.05f, 20.0f), 1.0f);
    addLinear (list, "lfo1Depth", "lfo 1 depth", 0.0f, 1.0f, 0.0f);
    addChoice (list, "lfo1Shape", "lfo 1 shape", lfoShapeChoices, 0);
    addChoice (list, "lfo1Sync", "lfo 1 sync", lfoSyncChoices, 0);
    addLinear (list, "lfoSyncBpm", "sync bpm", 40.0f, 240.0f, 120.0f);
    addLinear (list, "lfo1Phase", "lfo 1 phase", -180.0f, 180.0f, 0.0f);
    addChoice (list, "lfo1Retrig", "lfo 1 retrig", lfoRetrigChoices, 0);

    // Four slots of four parameters, IDs "mod1Source" to "mod4Amount", with curves under
    // "matrix1Curve" to "matrix4Curve"; only slot 1 has non-zero source, destination and amount
    // defaults.
    for (int i = 1; i <= 4; ++i)
    {
        const juce::String slot (i);
        const bool first = i == 1;
        addChoice (list, "mod" + slot + "Source", "mod " + slot + " src", modSourceChoices, first ? 1 : 0);
        addChoice (list, "mod" + slot + "Dest", "mod " + slot + " dst", modDestinationChoices, first ? 3 : 0);
        addLinear (list, "mod" + slot + "Amount", "mod " + slot + " amt", -1.0f, 1.0f, first ? 0.5f : 0.0f);
        addChoice (list, "matrix" + slot + "Curve", "mod " + slot + " curve", curveChoices, 0);
    }

    // Moves each parameter out of the list into the layout in list order, leaving the list's
    // pointers empty.
    return { list.begin(), list.end() };
}
