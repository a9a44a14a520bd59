/*
 * Defines the item lists of the plugin's choice parameters. An item's position is its choice
 * index, so reordering or inserting items changes what any stored index means. Appending at the
 * end keeps existing indices intact.
 */
#include "ChoiceLists.h"

namespace vantles
{
// Nine waveforms, indices 0 to 8, with "pwm" last at 8.
const juce::StringArray waveChoices { "saw", "square", "pulse", "sinepulse", "halfsine",
                                      "ressaw", "restriangle", "restrapezoid", "pwm" };
const juce::StringArray modeChoices { "mix", "ring" };
const juce::StringArray phaseModeChoices { "free", "first", "per" };
const juce::StringArray subModeChoices { "sine", "pd" };
const juce::StringArray detuneModeChoices { "cents", "hz" };
const juce::StringArray stereoModeChoices { "wide", "mono" };
// The text "0" sits at index 2, not at index 0.
const juce::StringArray octaveChoices { "-2", "-1", "0", "+1", "+2" };
const juce::StringArray driveModeChoices { "soft", "diode", "fold" };
const juce::StringArray filterModelChoices { "moog", "tb303", "steiner", "phase" };
const juce::StringArray noiseColourChoices { "white", "pink", "brown" };
// Both lists have "post filter" at index 1, but each list is indexed on its own.
const juce::StringArray drivePositionChoices { "pre filter", "post filter" };
const juce::StringArray subRoutingChoices { "pre drive", "post filter" };
const juce::StringArray lfoShapeChoices { "sin", "tri", "sqr", "s&h" };
const juce::StringArray lfoSyncChoices { "free", "sync" };
const juce::StringArray lfoRetrigChoices { "free", "retrig" };
const juce::StringArray curveChoices { "lin", "exp" };
// "off" is index 0 in both the source and destination lists.
const juce::StringArray modSourceChoices { "off", "velocity", "key", "mod wheel", "aftertouch",
                                           "lfo 1", "dcw env osc 1", "dcw env osc 2" };
// "osc2 detune" and "osc2 detune hz" are separate destinations, at indices 10 and 11.
const juce::StringArray modDestinationChoices { "off", "cutoff", "drive", "amp", "osc1 dcw", "osc2 dcw",
                                                "sub level", "pitch", "osc1 level", "osc2 level",
                                                "osc2 detune", "osc2 detune hz", "osc2 phase", "sub dcw",
                                                "resonance", "filter env", "drift", "lfo1 rate",
                                                "lfo1 depth", "output", "noise level", "osc1 pw", "osc2 pw" };
} // namespace vantles
