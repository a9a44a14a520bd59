#!/usr/bin/env python3
"""Writes the 64 factory preset documents into resources/presets/.

Each preset is the full set of sound parameters: the defaults below with the preset's own settings on top, so that
loading a factory preset gives the same sound whatever was loaded before; the session's tempo is left out. Output
gains are matched by the preset audit (bench/PresetAudit) to each category's loudness. Run it from anywhere:
    python3 tools/factory_presets.py
"""

import math
import pathlib

# Every parameter in layout order with its default, in the parameter's own units (choices by index).
DEFAULTS = [
    ("osc1Wave", 0), ("osc1DcwDepth", 0.0), ("osc1DcwAttack", 0.005), ("osc1DcwDecay", 0.5),
    ("osc1DcwSustain", 0.8), ("osc1DcwRelease", 0.3), ("osc1Level", 0.0), ("osc1PulseWidth", 0.5),
    ("syncOsc1", 0), ("osc2Wave", 0), ("osc2DcwDepth", 0.0), ("osc2DcwAttack", 0.005),
    ("osc2DcwDecay", 0.5), ("osc2DcwSustain", 0.8), ("osc2DcwRelease", 0.3), ("osc2Level", -60.0),
    ("osc2Detune", 0.0), ("osc2DetuneHz", 0.0), ("detuneMode", 0), ("osc2PhaseOffset", 0.0),
    ("osc2PulseWidth", 0.5), ("syncOsc2", 0), ("oscDrift", 0.0), ("subMode", 0), ("subWave", 0),
    ("subDcwDepth", 0.0), ("subLevel", -90.0), ("subRouting", 0), ("noiseLevel", -90.0),
    ("noiseColour", 0), ("noiseRouting", 0.0), ("mode", 0), ("driveEnabled", 1), ("drive", 0.0),
    ("velToDrive", 0.0), ("driveGain", 0.0), ("driveAutoMakeup", 0), ("driveMode", 0),
    ("drivePosition", 0), ("filterEnabled", 1), ("filterCutoff", 20000.0), ("filterReso", 0.0),
    ("filterEnvAmount", 0.0), ("velToFilterEnv", 0.0), ("filterModel", 0), ("filterAttack", 0.005),
    ("filterDecay", 0.5), ("filterSustain", 0.6), ("filterRelease", 0.3), ("ampAttack", 0.005),
    ("ampDecay", 0.1), ("ampSustain", 1.0), ("ampRelease", 0.2), ("glideTime", 0.0), ("legato", 0),
    ("phaseMode", 2), ("stereoMode", 1), ("octave", 2), ("outputGain", -6.0), ("lfo1Rate", 1.0),
    ("lfo1Depth", 0.0), ("lfo1Shape", 0), ("lfo1Sync", 0), ("lfoSyncBpm", 120.0), ("lfo1Phase", 0.0),
    ("lfo1Retrig", 0), ("mod1Source", 1), ("mod1Dest", 3), ("mod1Amount", 0.5), ("matrix1Curve", 0),
    ("mod2Source", 0), ("mod2Dest", 0), ("mod2Amount", 0.0), ("matrix2Curve", 0),
    ("mod3Source", 0), ("mod3Dest", 0), ("mod3Amount", 0.0), ("matrix3Curve", 0),
    ("mod4Source", 0), ("mod4Dest", 0), ("mod4Amount", 0.0), ("matrix4Curve", 0),
]

# Choice names by list, so that the presets below read as a musician would set them.
WAVES = ["saw", "square", "pulse", "sinepulse", "halfsine", "ressaw", "restriangle", "restrapezoid", "pwm"]
CHOICES = {
    "osc1Wave": WAVES, "osc2Wave": WAVES, "subWave": WAVES,
    "mode": ["mix", "ring"], "phaseMode": ["free", "first", "per"], "subMode": ["sine", "pd"],
    "detuneMode": ["cents", "hz"], "stereoMode": ["wide", "mono"], "octave": ["-2", "-1", "0", "+1", "+2"],
    "driveMode": ["soft", "diode", "fold"], "filterModel": ["moog", "tb303", "steiner", "phase"],
    "noiseColour": ["white", "pink", "brown"], "drivePosition": ["pre filter", "post filter"],
    "subRouting": ["pre drive", "post filter"], "lfo1Shape": ["sin", "tri", "sqr", "s&h"],
    "lfo1Sync": ["free", "sync"], "lfo1Retrig": ["free", "retrig"],
}
SOURCES = ["off", "velocity", "key", "mod wheel", "aftertouch", "lfo 1", "dcw env osc 1", "dcw env osc 2"]
DESTINATIONS = ["off", "cutoff", "drive", "amp", "osc1 dcw", "osc2 dcw", "sub level", "pitch", "osc1 level",
                "osc2 level", "osc2 detune", "osc2 detune hz", "osc2 phase", "sub dcw", "resonance",
                "filter env", "drift", "lfo1 rate", "lfo1 depth", "output", "noise level", "osc1 pw", "osc2 pw"]
CURVES = ["lin", "exp"]

# The tempo-synced LFO picks its division from the rate control's position: ten steps over its travel.
SYNC_DIVISIONS = ["1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32"]
LFO_RATE_MIN, LFO_RATE_MAX, LFO_RATE_SKEW = 0.05, 20.0, 0.2276702


def synced(division):
    """The "lfo1Rate" value whose control position selects the division when the LFO is synced."""
    position = SYNC_DIVISIONS.index(division) / 9.0
    if position == 0.0:
        return LFO_RATE_MIN
    return round(LFO_RATE_MIN + (LFO_RATE_MAX - LFO_RATE_MIN) * math.exp(math.log(position) / LFO_RATE_SKEW), 6)


def slot(source, destination, amount, curve="lin"):
    return (source, destination, amount, curve)


def preset(name, *slots, **settings):
    """A preset: the first slot replaces the default velocity-to-amp slot; no slot given keeps it."""
    values = dict(DEFAULTS)
    for key, value in settings.items():
        if key not in values:
            raise KeyError(f"{name}: unknown parameter {key}")
        if key in CHOICES and isinstance(value, str):
            value = CHOICES[key].index(value)
        elif isinstance(value, bool):
            value = int(value)
        values[key] = value
    for index, (source, destination, amount, curve) in enumerate(slots, start=1):
        values[f"mod{index}Source"] = SOURCES.index(source)
        values[f"mod{index}Dest"] = DESTINATIONS.index(destination)
        values[f"mod{index}Amount"] = amount
        values[f"matrix{index}Curve"] = CURVES.index(curve)
    return name, values


VELOCITY_TO_AMP = slot("velocity", "amp", 0.5)

# Key tracking of one semitone per note takes three "key" slots on the cutoff: 48 semitones × 2.6458 / 127 = 1.
KEY_TRACK = [slot("key", "cutoff", 1.0), slot("key", "cutoff", 1.0), slot("key", "cutoff", 0.6458)]

# Phase modes: "first" restarts the oscillators only when a note starts from silence, so overlapping notes and
# release tails run on without a step; "free" never restarts them (detuned layers keep drifting); "per" restarts
# every note, kept for plucks and hits whose amp envelope has all but died when the next note comes.
# Output gains match each preset's phrase (PresetAudit) to its category's integrated loudness; decaying sounds keep
# a small amp sustain, since a release towards a sustain of 0 drops at once.

PRESETS = [
    # INIT
    preset("init",
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, phaseMode="first", outputGain=-9.9),
    preset("init pd",
           osc1DcwDepth=0.8, osc1DcwDecay=0.4, osc1DcwSustain=0.3, phaseMode="first", outputGain=-9.4),
    preset("init reese",
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2DcwDepth=1.0, osc2DcwSustain=1.0, osc2Level=0.0, osc2Detune=15.0,
           phaseMode="free", stereoMode="wide", outputGain=-13.0),
    preset("init sub",
           osc1Level=-60.0, subLevel=0.0, phaseMode="first", outputGain=-6.4),

    # BASS · REESE
    preset("murk",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.15), slot("lfo 1", "osc2 detune", 0.08),
           osc1DcwDepth=0.9, osc1DcwSustain=1.0, osc2DcwDepth=0.85, osc2DcwSustain=1.0, osc2Level=0.0,
           osc2Detune=18.0, subLevel=-10.0, subRouting="post filter", drive=8.0, driveAutoMakeup=True,
           filterCutoff=340.0, filterReso=0.25, filterEnvAmount=6.0, filterDecay=0.4, filterSustain=0.3,
           ampRelease=0.25, phaseMode="free", stereoMode="wide", lfo1Rate=0.3, lfo1Depth=0.7, outputGain=-6.6),
    preset("vantle vision",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.1), slot("lfo 1", "osc2 dcw", 0.3),
           slot("mod wheel", "drift", 0.6),
           osc1DcwDepth=0.8, osc1DcwSustain=1.0, osc2Wave="ressaw", osc2DcwDepth=0.45, osc2DcwSustain=1.0,
           osc2Level=-2.0, osc2Detune=24.0, oscDrift=0.4, subLevel=-12.0, filterCutoff=1200.0, filterReso=0.55,
           filterModel="phase", ampRelease=0.3, phaseMode="free", stereoMode="wide", lfo1Rate=0.2, lfo1Depth=0.8,
           lfo1Shape="tri", outputGain=-9.4),
    preset("hollow point",
           osc1Wave="square", osc1DcwDepth=0.8, osc1DcwSustain=1.0, osc2Wave="square", osc2DcwDepth=0.8,
           osc2DcwSustain=1.0, osc2Level=0.0, osc2Detune=11.0, filterCutoff=900.0, filterReso=0.3,
           filterEnvAmount=14.0, filterModel="steiner", filterDecay=0.12, filterSustain=0.2, ampDecay=0.3,
           ampSustain=0.8, ampRelease=0.1, phaseMode="first", stereoMode="wide", outputGain=-7.3),
    preset("squelchwork",
           VELOCITY_TO_AMP, slot("mod wheel", "filter env", 0.25),
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2DcwDepth=1.0, osc2DcwSustain=1.0, osc2Level=-3.0, osc2Detune=9.0,
           drive=4.0, driveAutoMakeup=True, drivePosition="post filter", filterCutoff=180.0, filterReso=0.72,
           filterEnvAmount=30.0, velToFilterEnv=0.5, filterModel="tb303", filterDecay=0.25, filterSustain=0.0,
           ampRelease=0.12, phaseMode="first", stereoMode="wide", outputGain=-2.9),
    preset("diode dread",
           VELOCITY_TO_AMP, slot("velocity", "drive", 0.25),
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2Wave="pulse", osc2DcwDepth=0.6, osc2DcwSustain=1.0,
           osc2Level=-2.0, osc2Detune=14.0, subLevel=-8.0, subRouting="post filter", drive=14.0, driveGain=14.0,
           driveMode="diode", filterCutoff=900.0, filterReso=0.35, filterEnvAmount=18.0, filterModel="tb303",
           filterDecay=0.18, filterSustain=0.25, phaseMode="first", stereoMode="wide", outputGain=-20.0),
    preset("foldback",
           osc1DcwDepth=0.7, osc1DcwSustain=1.0, osc2DcwDepth=0.7, osc2DcwSustain=1.0, osc2Level=0.0, osc2Detune=16.0,
           subLevel=-8.0, subRouting="post filter", drive=12.0, velToDrive=0.6, driveMode="fold",
           drivePosition="post filter", filterCutoff=500.0, filterReso=0.1, ampRelease=0.15, phaseMode="free",
           outputGain=-10.3),
    preset("ghost in the patch",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.25), slot("lfo 1", "osc2 detune", -0.1),
           osc1DcwDepth=0.6, osc1DcwSustain=1.0, osc2Wave="sinepulse", osc2DcwDepth=0.5, osc2DcwSustain=1.0,
           osc2Level=-3.0, osc2Detune=20.0, oscDrift=0.55, filterCutoff=800.0, filterReso=0.65, filterModel="phase",
           ampAttack=0.02, ampRelease=0.4, phaseMode="free", stereoMode="wide", lfo1Rate=0.15, lfo1Depth=1.0,
           outputGain=-10.0),
    preset("iron bell",
           osc1DcwDepth=0.5, osc1DcwSustain=0.6, osc2Wave="restrapezoid", osc2DcwDepth=0.5, osc2DcwAttack=0.02,
           osc2DcwDecay=0.3, osc2DcwSustain=0.2, osc2Level=0.0, osc2Detune=7.0, subLevel=-3.0,
           subRouting="post filter", mode="ring", filterCutoff=2500.0, filterReso=0.15, ampDecay=0.6, ampSustain=0.6,
           phaseMode="first", stereoMode="wide", outputGain=-7.9),

    # BASS · SUB & DEEP
    preset("foundation",
           slot("velocity", "amp", 0.2), slot("mod wheel", "sub level", -0.25),
           osc1Level=-14.0, subLevel=0.0, drive=6.0, driveAutoMakeup=True, drivePosition="post filter",
           filterCutoff=600.0, ampAttack=0.008, ampRelease=0.2, phaseMode="first", outputGain=-5.4),
    preset("wood sub",
           osc1Wave="square", osc1DcwDepth=0.9, osc1DcwAttack=0.001, osc1DcwDecay=0.1, osc1DcwSustain=0.0,
           osc1Level=-4.0, subLevel=0.0, filterCutoff=400.0, filterEnvAmount=24.0, filterAttack=0.001,
           filterDecay=0.08, filterSustain=0.0, ampRelease=0.15, phaseMode="first", outputGain=-7.5),
    preset("knock",
           VELOCITY_TO_AMP, slot("dcw env osc 2", "pitch", 0.4, "exp"),
           osc1Level=-6.0, osc2DcwAttack=0.002, osc2DcwDecay=0.025, osc2DcwSustain=0.0, subLevel=0.0, drive=6.0,
           driveAutoMakeup=True, drivePosition="post filter", filterCutoff=1200.0, ampAttack=0.001, ampDecay=0.12,
           ampSustain=0.4, ampRelease=0.05, phaseMode="first", outputGain=0.2),
    preset("lung",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.4), slot("lfo 1", "noise level", 0.3),
           slot("lfo 1", "output", 0.03),
           osc1DcwDepth=0.6, osc1DcwSustain=1.0, subLevel=-3.0, subRouting="post filter", noiseLevel=-24.0,
           noiseColour="pink", filterCutoff=300.0, filterReso=0.25, ampAttack=0.03, ampRelease=0.3, phaseMode="first",
           lfo1Rate=0.25, lfo1Depth=1.0, lfo1Phase=-90.0, outputGain=-9.8),
    preset("slide",
           osc1Wave="square", osc1DcwDepth=0.3, osc1DcwSustain=1.0, osc1Level=-4.0, subLevel=0.0, filterCutoff=700.0,
           glideTime=0.12, legato=True, phaseMode="first", outputGain=-7.9),

    # BASS · PD CHARACTER
    preset("bone china",
           osc1Wave="ressaw", osc1DcwDepth=0.9, osc1DcwDecay=0.2, osc1DcwSustain=0.45, subLevel=-10.0,
           filterCutoff=6000.0, filterReso=0.25, filterModel="steiner", ampRelease=0.15, phaseMode="first",
           outputGain=-5.9),
    preset("sinepulse stab",
           osc1Level=-60.0, osc2Wave="sinepulse", osc2DcwDepth=1.0, osc2DcwAttack=0.001, osc2DcwDecay=0.12,
           osc2DcwSustain=0.0, osc2Level=0.0, osc2PhaseOffset=45.0, filterCutoff=3000.0, ampDecay=0.25,
           ampSustain=0.02, ampRelease=0.008, outputGain=-4.2),
    preset("ironwood",
           osc1Wave="restrapezoid", osc1DcwDepth=0.5, osc1DcwAttack=0.02, osc1DcwSustain=0.5, subLevel=-14.0,
           drive=6.0, filterCutoff=1200.0, filterReso=0.3, ampRelease=0.12, phaseMode="first", outputGain=-5.4),
    preset("throb",
           VELOCITY_TO_AMP, slot("lfo 1", "osc1 dcw", -0.7),
           osc1DcwDepth=0.7, osc1DcwSustain=1.0, subLevel=-6.0, filterCutoff=1200.0, filterReso=0.4,
           phaseMode="first", lfo1Rate=synced("1/8"), lfo1Depth=1.0, lfo1Shape="tri", lfo1Sync="sync",
           lfo1Retrig="retrig", outputGain=-8.1),
    preset("hollow pwm",
           VELOCITY_TO_AMP, slot("lfo 1", "osc1 pw", 0.45), slot("lfo 1", "osc2 pw", -0.45),
           osc1Wave="pwm", osc1PulseWidth=0.3, osc2Wave="pwm", osc2Level=-4.0, osc2Detune=-12.0, osc2PulseWidth=0.3,
           subLevel=-10.0, filterCutoff=1500.0, filterReso=0.4, filterModel="phase", phaseMode="first", lfo1Rate=0.4,
           lfo1Depth=1.0, outputGain=-9.2),
    preset("vowel",
           VELOCITY_TO_AMP, slot("dcw env osc 1", "resonance", 0.3),
           osc1Wave="halfsine", osc1DcwDepth=1.0, osc1DcwAttack=0.15, osc1DcwDecay=0.6, osc1DcwSustain=0.4,
           filterCutoff=500.0, filterReso=0.6, filterEnvAmount=18.0, filterModel="steiner", filterAttack=0.12,
           filterDecay=0.5, filterSustain=0.3, phaseMode="first", outputGain=-2.2),
    preset("phase pit",
           VELOCITY_TO_AMP, slot("lfo 1", "sub dcw", 0.4), slot("lfo 1", "cutoff", 0.15),
           slot("key", "resonance", -0.4),
           osc1DcwDepth=0.35, osc1DcwSustain=0.9, osc1Level=-4.0, subMode="pd", subWave="square", subDcwDepth=0.5,
           subLevel=0.0, filterCutoff=250.0, filterReso=0.8, filterModel="phase", phaseMode="first", lfo1Rate=0.5,
           lfo1Depth=1.0, outputGain=-9.5),

    # BASS · AGGRESSIVE
    preset("snarl",
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2Wave="pulse", osc2DcwDepth=0.8, osc2DcwSustain=1.0,
           osc2Level=-4.0, osc2Detune=-8.0, subLevel=-6.0, subRouting="post filter", drive=18.0, driveAutoMakeup=True,
           filterCutoff=680.0, filterReso=0.5, filterEnvAmount=30.0, velToFilterEnv=1.0, filterDecay=0.3,
           filterSustain=0.2, phaseMode="first", outputGain=-3.6),
    preset("mover",
           VELOCITY_TO_AMP, slot("lfo 1", "osc1 dcw", 0.5), slot("lfo 1", "osc2 dcw", -0.5),
           slot("mod wheel", "lfo1 rate", 0.3),
           osc1DcwDepth=0.5, osc1DcwSustain=1.0, osc2Wave="restriangle", osc2DcwDepth=0.5, osc2DcwSustain=1.0,
           osc2Level=-3.0, osc2Detune=6.0, drive=6.0, filterCutoff=1100.0, filterReso=0.35, filterModel="steiner",
           phaseMode="first", stereoMode="wide", lfo1Rate=0.7, lfo1Depth=1.0, lfo1Shape="tri", outputGain=-0.9),
    preset("wob",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.7), slot("key", "resonance", -0.4),
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2DcwDepth=1.0, osc2DcwSustain=1.0, osc2Level=-3.0,
           osc2Detune=10.0, subLevel=-10.0, subRouting="post filter", drive=6.0, filterCutoff=420.0, filterReso=0.55,
           filterModel="tb303", phaseMode="first", lfo1Rate=synced("1/4"), lfo1Depth=1.0, lfo1Sync="sync",
           lfo1Phase=-90.0, lfo1Retrig="retrig", outputGain=0.7),
    preset("speaker",
           osc1Wave="square", osc1DcwDepth=0.9, osc1DcwSustain=1.0, subLevel=-8.0, drive=12.0, driveGain=12.0,
           driveMode="diode", drivePosition="post filter", filterCutoff=900.0, filterReso=0.3, filterEnvAmount=12.0,
           filterModel="tb303", filterDecay=0.2, filterSustain=0.5, phaseMode="first", outputGain=-13.3),
    preset("concrete",
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2Wave="square", osc2DcwDepth=0.7, osc2DcwSustain=1.0,
           osc2Level=-6.0, osc2Detune=5.0, subLevel=-4.0, subRouting="post filter", drive=20.0, driveMode="fold",
           filterCutoff=1500.0, filterReso=0.2, phaseMode="first", outputGain=-6.2),

    # LEADS
    preset("acid",
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, filterCutoff=500.0, filterReso=0.8, filterEnvAmount=36.0,
           velToFilterEnv=0.6, filterModel="tb303", filterDecay=0.2, filterSustain=0.1, ampRelease=0.08,
           glideTime=0.08, legato=True, phaseMode="first", outputGain=-7.1),
    preset("crier",
           VELOCITY_TO_AMP, slot("mod wheel", "lfo1 depth", 1.0), slot("lfo 1", "pitch", 0.012),
           slot("key", "osc1 dcw", 0.6),
           osc1DcwDepth=0.8, osc1DcwSustain=0.6, osc2DcwDepth=0.8, osc2DcwSustain=1.0, osc2Level=-6.0, osc2Detune=7.0,
           filterCutoff=1400.0, filterReso=0.6, filterEnvAmount=8.0, filterModel="phase", filterAttack=0.05,
           filterDecay=0.4, filterSustain=0.4, glideTime=0.03, legato=True, phaseMode="free", lfo1Rate=5.5,
           outputGain=-10.9),
    preset("sync lead",
           slot("velocity", "amp", 0.4), slot("dcw env osc 2", "osc2 detune", 0.8),
           osc1Level=-4.0, osc2Wave="ressaw", osc2DcwDepth=1.0, osc2DcwAttack=0.4, osc2DcwDecay=0.5,
           osc2DcwSustain=0.6, osc2Level=0.0, osc2Detune=100.0, syncOsc2=True, filterCutoff=6000.0, ampRelease=0.15,
           phaseMode="first", outputGain=-9.8),
    preset("whistle",
           VELOCITY_TO_AMP, slot("lfo 1", "pitch", 0.004),
           noiseLevel=-30.0, noiseRouting=0.5, filterCutoff=4000.0, filterModel="steiner", ampAttack=0.04,
           ampRelease=0.25, glideTime=0.04, legato=True, phaseMode="free", lfo1Rate=5.0, lfo1Depth=1.0,
           outputGain=-10.7),
    preset("square buzz",
           osc1Wave="square", osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2Wave="pwm", osc2Level=-4.0, osc2Detune=7.0,
           drive=9.0, driveAutoMakeup=True, filterCutoff=3500.0, filterReso=0.35, filterModel="steiner",
           phaseMode="first", outputGain=-5.2),
    preset("vibrato",
           VELOCITY_TO_AMP, slot("lfo 1", "pitch", 0.006), slot("aftertouch", "lfo1 rate", 0.15),
           osc1Wave="halfsine", osc1DcwDepth=0.6, osc1DcwSustain=0.7, filterCutoff=3000.0, ampAttack=0.02,
           ampRelease=0.3, glideTime=0.05, legato=True, phaseMode="free", lfo1Rate=5.5, lfo1Depth=1.0,
           outputGain=-10.7),
    preset("folded horn",
           VELOCITY_TO_AMP, slot("velocity", "drive", 0.25),
           osc1DcwDepth=0.8, osc1DcwSustain=0.9, drive=4.0, driveMode="fold", filterCutoff=1200.0,
           filterEnvAmount=18.0, filterAttack=0.04, filterDecay=0.3, filterSustain=0.5, ampAttack=0.03,
           phaseMode="first", outputGain=-3.8),
    preset("pressure",
           VELOCITY_TO_AMP, slot("aftertouch", "cutoff", 0.6), slot("aftertouch", "osc1 dcw", 0.5),
           osc1DcwDepth=0.3, osc1DcwSustain=1.0, filterCutoff=700.0, filterReso=0.3, phaseMode="first",
           outputGain=-11.8),
    preset("ribbon",
           osc1Wave="restriangle", osc1DcwDepth=0.3, osc1DcwSustain=1.0, syncOsc1=True, osc2DcwDepth=0.6,
           osc2DcwSustain=1.0, osc2Level=-8.0, oscDrift=0.3, filterCutoff=2500.0, ampAttack=0.01, ampRelease=0.25,
           glideTime=0.06, legato=True, phaseMode="free", outputGain=-5.7),
    preset("reedy",
           VELOCITY_TO_AMP, slot("lfo 1", "osc1 pw", 0.08),
           osc1Wave="pwm", osc1PulseWidth=0.15, filterCutoff=3000.0, filterReso=0.3, filterModel="steiner",
           phaseMode="first", lfo1Rate=4.5, lfo1Depth=1.0, outputGain=-4.7, octave="+1"),
    preset("filter cry",
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, filterCutoff=600.0, filterReso=0.65, filterEnvAmount=24.0,
           filterAttack=0.01, filterDecay=0.6, filterSustain=0.2, phaseMode="first", outputGain=-11.5),

    # KEYS
    preset("fm ghost",
           VELOCITY_TO_AMP, slot("key", "osc1 dcw", -0.5),
           osc1Wave="sinepulse", osc1DcwDepth=0.8, osc1DcwAttack=0.001, osc1DcwDecay=1.2, osc1DcwSustain=0.0,
           osc2Wave="restriangle", osc2DcwDepth=0.4, osc2DcwAttack=0.015, osc2DcwDecay=0.8, osc2DcwSustain=0.0,
           osc2Level=-6.0, osc2Detune=3.0, ampDecay=0.8, ampSustain=0.05, ampRelease=0.1, phaseMode="first",
           stereoMode="wide", outputGain=-11.0),
    preset("clav",
           VELOCITY_TO_AMP, slot("mod wheel", "osc2 phase", 1.0),
           osc1Wave="pulse", osc1DcwDepth=0.6, osc1DcwSustain=0.6, osc2Wave="pulse", osc2DcwDepth=0.6,
           osc2DcwSustain=0.6, osc2Level=-4.0, filterCutoff=900.0, filterReso=0.25, filterEnvAmount=36.0,
           velToFilterEnv=0.7, filterAttack=0.001, filterDecay=0.08, filterSustain=0.0, ampDecay=0.3, ampSustain=0.02,
           ampRelease=0.008, outputGain=-6.1),
    preset("tine",
           osc2Wave="ressaw", osc2DcwDepth=0.6, osc2DcwAttack=0.004, osc2DcwDecay=0.1, osc2DcwSustain=0.0,
           osc2Level=-6.0, ampDecay=1.8, ampSustain=0.2, ampRelease=0.5, phaseMode="first", outputGain=-13.2),

    # DRONES
    preset("tide",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.3), slot("lfo 1", "noise level", 0.3),
           osc1DcwDepth=0.8, osc1DcwSustain=1.0, osc2DcwDepth=0.8, osc2DcwSustain=1.0, osc2Level=-2.0, osc2Detune=9.0,
           oscDrift=0.3, noiseLevel=-24.0, noiseColour="brown", filterCutoff=600.0, filterReso=0.3, ampAttack=0.6,
           ampRelease=1.2, phaseMode="free", stereoMode="wide", lfo1Rate=0.12, lfo1Depth=1.0, outputGain=-12.0),
    preset("cathedral",
           VELOCITY_TO_AMP, slot("lfo 1", "osc1 level", 0.1),
           osc1Wave="sinepulse", osc1DcwDepth=0.3, osc1DcwSustain=1.0, osc1Level=-4.0, osc2DcwDepth=0.25,
           osc2DcwSustain=1.0, osc2Level=-3.0, osc2Detune=4.0, oscDrift=0.1, subLevel=-6.0, filterCutoff=3000.0,
           ampAttack=0.3, ampRelease=1.5, phaseMode="free", stereoMode="wide", octave="-1", lfo1Rate=0.1,
           lfo1Depth=1.0, outputGain=-12.0),
    preset("bed",
           VELOCITY_TO_AMP, slot("lfo 1", "osc2 level", -0.06),
           osc1Wave="halfsine", osc1DcwDepth=0.5, osc1DcwSustain=1.0, osc2DcwDepth=0.5, osc2DcwSustain=1.0,
           osc2Level=-3.0, osc2Detune=6.0, oscDrift=0.15, filterCutoff=900.0, filterReso=0.2, ampAttack=0.4,
           ampRelease=1.0, phaseMode="free", stereoMode="wide", lfo1Rate=0.08, lfo1Depth=1.0, outputGain=-8.7),
    preset("beat pattern",
           osc1DcwDepth=0.3, osc1DcwSustain=1.0, osc2DcwDepth=0.3, osc2DcwSustain=1.0, osc2Level=0.0,
           osc2DetuneHz=2.5, detuneMode="hz", filterCutoff=2500.0, ampAttack=0.2, ampRelease=0.8, phaseMode="first",
           outputGain=-14.1),
    preset("wind",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.3), slot("lfo 1", "resonance", 0.1),
           osc1Level=-60.0, noiseLevel=0.0, driveGain=8.0, drivePosition="post filter", filterCutoff=800.0,
           filterReso=0.85, filterModel="steiner", ampAttack=0.5, ampRelease=1.0, phaseMode="free", lfo1Rate=0.2,
           lfo1Depth=1.0, outputGain=1.9),
    preset("choir",
           VELOCITY_TO_AMP, slot("lfo 1", "osc1 dcw", 0.3), slot("lfo 1", "cutoff", 0.08),
           osc1Wave="restriangle", osc1DcwDepth=0.4, osc1DcwSustain=1.0, osc2Wave="halfsine", osc2DcwDepth=0.6,
           osc2DcwSustain=1.0, osc2Level=-4.0, osc2Detune=8.0, filterCutoff=1500.0, filterReso=0.4,
           filterModel="phase", ampAttack=0.35, ampRelease=1.0, phaseMode="free", stereoMode="wide", lfo1Rate=0.35,
           lfo1Depth=1.0, outputGain=-9.2),

    # PERCUSSION
    preset("kick",
           VELOCITY_TO_AMP, slot("dcw env osc 1", "pitch", 0.5, "exp"),
           osc1DcwAttack=0.001, osc1DcwDecay=0.12, osc1DcwSustain=0.0, osc1Level=-60.0, osc2Level=0.0,
           osc2PhaseOffset=90.0, drive=4.0, filterCutoff=3000.0, ampAttack=0.001, ampDecay=0.4, ampSustain=0.02,
           ampRelease=0.08, phaseMode="first", outputGain=-5.1),
    preset("snare body",
           VELOCITY_TO_AMP, slot("dcw env osc 1", "pitch", 0.1), slot("dcw env osc 2", "noise level", 0.9),
           osc1DcwAttack=0.001, osc1DcwDecay=0.05, osc1DcwSustain=0.0, osc2DcwAttack=0.001, osc2DcwDecay=0.15,
           osc2DcwSustain=0.0, noiseLevel=-60.0, filterCutoff=7000.0, ampAttack=0.001, ampDecay=0.2, ampSustain=0.02,
           ampRelease=0.02, octave="+1", outputGain=-8.2),
    preset("hat",
           osc1Level=-60.0, noiseLevel=0.0, driveGain=4.0, filterCutoff=9000.0, filterReso=0.6, filterModel="phase",
           ampAttack=0.001, ampDecay=0.05, ampSustain=0.01, ampRelease=0.002, outputGain=-5.3),

    # FX
    preset("lift",
           VELOCITY_TO_AMP, slot("dcw env osc 2", "pitch", 0.25),
           osc1DcwDepth=1.0, osc1DcwSustain=1.0, osc2DcwAttack=1.5, osc2DcwSustain=1.0, noiseLevel=-18.0,
           noiseRouting=1.0, filterCutoff=200.0, filterReso=0.4, filterEnvAmount=48.0, filterAttack=1.5,
           filterSustain=1.0, ampAttack=0.3, ampRelease=0.3, phaseMode="first", outputGain=-10.0),
    preset("drop",
           VELOCITY_TO_AMP, slot("dcw env osc 1", "pitch", 1.0, "exp"),
           osc1DcwAttack=0.001, osc1DcwDecay=1.5, osc1DcwSustain=0.0, osc2Wave="square", osc2DcwDepth=0.6,
           osc2DcwSustain=1.0, osc2Level=-4.0, filterCutoff=5000.0, ampRelease=0.3, phaseMode="first", octave="-2",
           outputGain=-10.4),
    preset("modem",
           VELOCITY_TO_AMP, slot("lfo 1", "pitch", 0.5),
           osc1Wave="square", osc1DcwDepth=0.5, osc1DcwSustain=1.0, phaseMode="first", octave="+1",
           lfo1Rate=synced("1/16"), lfo1Depth=1.0, lfo1Shape="s&h", lfo1Sync="sync", outputGain=-11.2),
    preset("sweep",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.7),
           osc1Level=-60.0, noiseLevel=0.0, noiseColour="pink", filterCutoff=1000.0, filterReso=0.8,
           phaseMode="first", lfo1Rate=0.5, lfo1Depth=1.0, lfo1Shape="tri", lfo1Retrig="retrig", outputGain=0.4),
    preset("bell",
           osc1Wave="sinepulse", osc2Wave="ressaw", osc2DcwDepth=0.7, osc2DcwDecay=1.5, osc2DcwSustain=0.3,
           osc2Level=0.0, osc2DetuneHz=13.0, detuneMode="hz", mode="ring", ampDecay=2.0, ampSustain=0.05,
           ampRelease=0.1, phaseMode="first", octave="+1", outputGain=-6.3),
    preset("static",
           VELOCITY_TO_AMP, slot("lfo 1", "noise level", 0.8),
           osc1Level=-60.0, noiseLevel=-6.0, drive=18.0, driveMode="fold", drivePosition="post filter",
           filterCutoff=6000.0, filterModel="steiner", phaseMode="free", lfo1Rate=20.0, lfo1Depth=1.0,
           lfo1Shape="s&h", outputGain=-8.3),
    preset("air",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.15),
           osc1Level=-60.0, noiseLevel=0.0, noiseColour="pink", filterCutoff=9000.0, filterReso=0.3,
           filterModel="steiner", ampAttack=0.3, ampRelease=0.8, phaseMode="free", lfo1Rate=0.3, lfo1Depth=1.0,
           outputGain=4.0),
    preset("sonar",
           VELOCITY_TO_AMP, slot("lfo 1", "pitch", 0.003),
           filterCutoff=1800.0, filterReso=0.6, filterEnvAmount=24.0, filterAttack=0.001, filterDecay=0.05,
           filterSustain=0.0, ampAttack=0.001, ampDecay=1.4, ampSustain=0.05, ampRelease=0.15, phaseMode="first",
           octave="+2", lfo1Rate=0.5, lfo1Depth=1.0, outputGain=-5.4),

    # EXPERIMENTAL
    preset("whistle test",
           VELOCITY_TO_AMP, slot("lfo 1", "cutoff", 0.1), slot("key", "resonance", -0.3),
           filterCutoff=2000.0, filterReso=0.95, filterModel="phase", phaseMode="free", octave="+1", lfo1Rate=2.0,
           lfo1Depth=1.0, lfo1Shape="tri", outputGain=-10.0),
    preset("broken radio",
           VELOCITY_TO_AMP, slot("lfo 1", "osc2 detune hz", 0.8), slot("lfo 1", "noise level", 0.5),
           osc1DcwDepth=0.4, osc1DcwSustain=1.0, syncOsc1=True, osc2Wave="restriangle", osc2DcwDepth=0.5,
           osc2DcwSustain=1.0, osc2Level=-3.0, osc2DetuneHz=17.0, detuneMode="hz", oscDrift=1.0, noiseLevel=-20.0,
           drive=10.0, driveAutoMakeup=True, driveMode="diode", filterCutoff=2000.0, filterReso=0.5,
           filterModel="steiner", phaseMode="free", stereoMode="wide", lfo1Rate=6.0, lfo1Depth=1.0, lfo1Shape="s&h",
           outputGain=-10.3),
    preset("cassette",
           VELOCITY_TO_AMP, slot("lfo 1", "pitch", 0.004), slot("mod wheel", "drift", 0.4),
           osc1DcwDepth=0.6, osc1DcwSustain=1.0, oscDrift=0.6, noiseLevel=-30.0, noiseColour="brown",
           noiseRouting=1.0, drive=6.0, driveAutoMakeup=True, drivePosition="post filter", filterCutoff=3000.0,
           phaseMode="free", lfo1Rate=0.8, lfo1Depth=1.0, outputGain=-9.2),
    preset("resonant wire",
           VELOCITY_TO_AMP, *KEY_TRACK,
           osc1Wave="pulse", osc1DcwDepth=0.8, osc1DcwDecay=0.02, osc1DcwSustain=0.0, filterCutoff=32.7032,
           filterReso=1.0, filterModel="tb303", ampDecay=0.8, ampSustain=0.5, ampRelease=0.1, phaseMode="first",
           outputGain=1.1),
]

FILE_NAMES = {"init": "init_saw"}


def file_name(display_name):
    return FILE_NAMES.get(display_name, display_name.replace(" ", "_")) + ".xml"


def format_value(value):
    """Numbers as JUCE writes a double: whole numbers keep one decimal."""
    value = float(value)
    return f"{value:.1f}" if value == int(value) else repr(value)


# The tempo belongs to the session, not to a sound: a document that leaves it out keeps the one playing.
SESSION_PARAMETERS = {"lfoSyncBpm"}


def document(display_name, values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "", f'<PARAMS displayName="{display_name}">']
    lines += [f'  <PARAM id="{key}" value="{format_value(values[key])}"/>' for key, _ in DEFAULTS
              if key not in SESSION_PARAMETERS]
    lines.append("</PARAMS>")
    return "\n".join(lines) + "\n"


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "presets"
    for display_name, values in PRESETS:
        (folder / file_name(display_name)).write_text(document(display_name, values), encoding="utf-8")


if __name__ == "__main__":
    main()
