/*
 * Tests how the processor saves and restores its state in JUCE's binary XML wrapper. The saved
 * document has a "PARAMS" root, one "PARAM" per parameter in tree order, an optional "MIDILEARN"
 * section, and a trailing "UISTATE" that carries the preset identity, the modified mark and the
 * active view. The helpers build blocks from the processor, from well-formed text, or byte by
 * byte, so that damaged, truncated and hostile input can be fed in. KnownState sets up a processor
 * with every kind of state, and after each bad input it checks that none of that state changed.
 * Other tests cover clamping, defaulting, the modified mark and undo history when a state is
 * restored, a preset is applied or a preset is auditioned.
 */
#include "ProcessorTestHelpers.h"

#include "processor/XmlInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace vantles::test;

namespace
{
juce::MemoryBlock saveState (VantlesAudioProcessor& processor)
{
    juce::MemoryBlock block;
    // getStateInformation fills the block in place, and the tests use the result both as restore
    // input and, decoded, for inspection.
    processor.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> savedDocument (VantlesAudioProcessor& processor)
{
    const auto block = saveState (processor);
    // getXmlFromBinary returns null when the block is not in JUCE's binary format, so callers
    // assert non-null before they dereference the result.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

void restoreState (VantlesAudioProcessor& processor, const juce::MemoryBlock& block)
{
    // The size is narrowed to int to match the host-facing signature, and the whole block is
    // always passed; the truncation test calls setStateInformation directly to pass fewer bytes.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

juce::MemoryBlock wrap (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    // parseXML's result is dereferenced without a check, so xmlText must be a well-formed
    // document; this helper is for input JUCE itself accepts, and it gives the same framing the
    // processor writes.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

// JUCE's binary state: a magic number, the text length, then the text with its terminating zero.
juce::MemoryBlock binaryWithText (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length field counts the terminating zero: "plain words" is 11 UTF-8 bytes, so 12 is
    // written and 12 bytes follow.
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}

juce::String paramXml (const juce::String& id, const juce::String& value)
{
    // Nothing is escaped, so raw values such as "nan", " -7 " or "1e4294967297" reach the reader
    // exactly as written; id and value must not contain quotes or angle brackets.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

std::vector<juce::String> attributeNames (const juce::XmlElement& element)
{
    std::vector<juce::String> names;

    // Names are collected by index, so comparing against a vector checks the attribute order as
    // well as the set.
    for (auto i = 0; i < element.getNumAttributes(); ++i)
        names.push_back (element.getAttributeName (i));

    return names;
}

// JUCE's binary state around bytes exactly as given, without a terminating zero.
juce::MemoryBlock binaryWithBytes (const std::string& bytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // Unlike binaryWithText, the length equals the byte count, so the text ends exactly at the
    // block's last byte and a document cut mid-token is presented as complete.
    out.writeInt ((int) bytes.size());
    out.write (bytes.data(), bytes.size());
    return out.getMemoryBlock();
}

void moveController (VantlesAudioProcessor& processor, int cc, int value)
{
    // Each call processes a full block with the controller at sample 0, so any pending reset or
    // learn is also carried out.
    processBlock (processor, blockSize, { { 0, controller (cc, value) } });
}

// A processor with a sound, a learned controller, a preset identity, a modified mark and a held note, for the inputs
// that must change none of it.
struct KnownState
{
    KnownState()
    {
        // The processor is prepared first because the learn and the note are only taken while
        // blocks are processed.
        prepare (processor, blockSize);
        processor.setPresetInfo ("Kept", "user:/kept.xml");
        // The change comes after setPresetInfo, which clears the modified mark, so presetDirty is
        // true here.
        setParameter (processor, "osc2Level", -10.0f);
        // The learn is completed by controller 20 at value 0, which binds 20 to "drive" and leaves
        // drive at the bottom of its travel.
        processor.beginLearn ("drive");
        moveController (processor, 20, 0);
        processBlock (processor, blockSize, { { 0, noteOn (60) } });
    }

    void expectUnchanged()
    {
        EXPECT_FLOAT_EQ (rawValue (processor, "osc2Level"), -10.0f);
        EXPECT_EQ (processor.getPresetName(), "Kept");
        EXPECT_EQ (processor.getPresetSource(), "user:/kept.xml");
        EXPECT_TRUE (processor.presetDirty);
        EXPECT_EQ (processor.currentNote.load(), 60); // no reset was requested
        // This processes a block, so a restore that had been accepted would by now have silenced
        // note 60, and moving controller 20 to full travel only reaches 24 if the binding
        // survived.
        moveController (processor, 20, 127);
        EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 24.0f);
        EXPECT_EQ (processor.currentNote.load(), 60);
    }

    VantlesAudioProcessor processor;
};
} // namespace

TEST (VantlesAudioProcessorState, FreshProcessorSavesTheDocumentShape)
{
    VantlesAudioProcessor processor;
    const auto document = savedDocument (processor);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PARAMS");
    // 82 "PARAM" elements plus one "UISTATE"; there is no "MIDILEARN" because nothing has been
    // learned.
    ASSERT_EQ (document->getNumChildElements(), 83);

    // One "PARAM" per parameter, in the order the parameter tree keeps them.
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        SCOPED_TRACE (ranged->paramID.toStdString());
        // Each parameter is looked up by id, and its value must be its default converted from the
        // 0-to-1 range to real units.
        const auto* param = document->getChildByAttribute ("id", ranged->paramID);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (attributeNames (*param), (std::vector<juce::String> { "id", "value" }));
        EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), ranged->convertFrom0to1 (ranged->getDefaultValue()));
    }

    // The first 82 children are all "PARAM", which puts "UISTATE" last at index 82.
    for (auto i = 0; i < 82; ++i)
        EXPECT_EQ (document->getChildElement (i)->getTagName(), "PARAM");

    // Values are written in JUCE's double-to-text form, so 20000 appears as "20000.0".
    EXPECT_EQ (document->getChildByAttribute ("id", "filterCutoff")->getStringAttribute ("value"), "20000.0");
    EXPECT_EQ (document->getChildByAttribute ("id", "outputGain")->getStringAttribute ("value"), "-6.0");

    const auto* ui = document->getChildElement (82);
    EXPECT_EQ (ui->getTagName(), "UISTATE");
    // Without a preset identity there are no presetName or presetSource attributes; compare the
    // four attributes saved once setPresetInfo has been called.
    EXPECT_EQ (attributeNames (*ui), (std::vector<juce::String> { "presetDirty", "activeView" }));
    EXPECT_EQ (ui->getStringAttribute ("presetDirty"), "0");
    EXPECT_EQ (ui->getStringAttribute ("activeView"), "0");

    // The preset document is the parameter part alone.
    const auto preset = processor.createStateXml();
    EXPECT_EQ (preset->getTagName(), "PARAMS");
    EXPECT_EQ (preset->getNumChildElements(), 82);
    EXPECT_EQ (preset->getChildByName ("UISTATE"), nullptr);
}

TEST (VantlesAudioProcessorState, LearnedControllersTravelToANewProcessor)
{
    VantlesAudioProcessor source;
    prepare (source, blockSize);
    // Two learns: controller 74 is bound to filterCutoff, then controller 1 to drive.
    source.beginLearn ("filterCutoff");
    moveController (source, 74, 64);
    source.beginLearn ("drive");
    moveController (source, 1, 0);

    const auto document = savedDocument (source);
    // 82 parameters, then "MIDILEARN", then "UISTATE".
    ASSERT_EQ (document->getNumChildElements(), 84);
    const auto* learned = document->getChildByName ("MIDILEARN");
    ASSERT_NE (learned, nullptr);
    EXPECT_EQ (document->getChildElement (82), learned);
    ASSERT_EQ (learned->getNumChildElements(), 2);
    // Ascending controller order.
    EXPECT_EQ (learned->getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<MAP cc=\"1\" param=\"drive\"/>");
    EXPECT_EQ (learned->getChildElement (1)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<MAP cc=\"74\" param=\"filterCutoff\"/>");

    VantlesAudioProcessor restored;
    prepare (restored, blockSize);
    restoreState (restored, saveState (source));
    EXPECT_FLOAT_EQ (rawValue (restored, "filterCutoff"), rawValue (source, "filterCutoff"));

    // Full travel on 74 reaches the top of the cutoff range, which shows the binding was restored
    // and not only the value.
    moveController (restored, 74, 127);
    EXPECT_FLOAT_EQ (rawValue (restored, "filterCutoff"), 20000.0f);
    moveController (restored, 1, 127);
    EXPECT_FLOAT_EQ (rawValue (restored, "drive"), 24.0f);
    // Controller 1 drives both the learned parameter and the mod wheel.
    EXPECT_FLOAT_EQ (restored.engine.modWheel.load(), 1.0f);

    // A document without "MIDILEARN" clears every mapping.
    VantlesAudioProcessor plain;
    // The fresh processor's state has no "MIDILEARN" section, so both bindings go; moving 74 and 1
    // then leaves cutoff and drive at the values that state restored.
    restoreState (restored, saveState (plain));
    moveController (restored, 74, 0);
    moveController (restored, 1, 127);
    EXPECT_FLOAT_EQ (rawValue (restored, "filterCutoff"), 20000.0f);
    EXPECT_FLOAT_EQ (rawValue (restored, "drive"), 0.0f);
    EXPECT_EQ (savedDocument (restored)->getChildByName ("MIDILEARN"), nullptr);
}

TEST (VantlesAudioProcessorState, RestoreKeepsAPendingLearn)
{
    // A restore replaces the controller map but not a learn the editor has begun: the next controller is learned,
    // beside the bindings the state brought.
    VantlesAudioProcessor learned, plain;
    prepare (learned, blockSize);
    // The source's only binding is controller 74 to filterCutoff, so only the first case's state
    // carries a map.
    learned.beginLearn ("filterCutoff");
    moveController (learned, 74, 0);

    const struct
    {
        const char* name;
        juce::MemoryBlock state;
        bool bindsController74;
    } cases[] = { { "with a controller map", saveState (learned), true }, { "without one", saveState (plain), false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VantlesAudioProcessor processor;
        prepare (processor, blockSize);
        // The learn begins before the restore, and the restore must leave it pending.
        processor.beginLearn ("drive");
        restoreState (processor, c.state);
        EXPECT_TRUE (processor.isLearning ("drive"));

        // Controller 20 is in neither state's map, so it completes the pending learn and takes
        // drive to the top of its range, 24.
        moveController (processor, 20, 127);
        EXPECT_FALSE (processor.isLearning ("drive"));
        EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 24.0f);

        const auto cutoff = rawValue (processor, "filterCutoff");
        moveController (processor, 74, 64);
        // This is the value a binding of 74 would give: 64/127 of the normalised travel, converted
        // to real units.
        const auto bound = processor.apvts.getParameter ("filterCutoff")->convertFrom0to1 (64.0f / 127.0f);
        EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), c.bindsController74 ? bound : cutoff);
    }
}

TEST (VantlesAudioProcessorState, PresetIdentityRoundTripsWithOneUiState)
{
    VantlesAudioProcessor processor;
    processor.setPresetInfo ("Murk", "factory:murk.xml");
    setParameter (processor, "drive", 5.0f);
    // setParameter after setPresetInfo sets the mark, and the restore must carry it to the second
    // processor.
    ASSERT_TRUE (processor.presetDirty);

    VantlesAudioProcessor second;
    restoreState (second, saveState (processor));
    EXPECT_EQ (second.getPresetName(), "Murk");
    EXPECT_EQ (second.getPresetSource(), "factory:murk.xml");
    EXPECT_TRUE (second.presetDirty);
    EXPECT_FLOAT_EQ (rawValue (second, "drive"), 5.0f);

    // setPresetInfo clears the mark, so the third processor restores it as false.
    second.setPresetInfo ("Mine", "user:/tmp/Mine.xml");
    const auto document = savedDocument (second);
    EXPECT_EQ (document->getNumChildElements(), 83);
    const auto* ui = document->getChildByName ("UISTATE");
    // Once an identity is set, presetName and presetSource come before presetDirty and activeView.
    EXPECT_EQ (attributeNames (*ui), (std::vector<juce::String> { "presetName", "presetSource", "presetDirty", "activeView" }));

    VantlesAudioProcessor third;
    restoreState (third, saveState (second));
    EXPECT_EQ (third.getPresetName(), "Mine");
    EXPECT_EQ (third.getPresetSource(), "user:/tmp/Mine.xml");
    EXPECT_FALSE (third.presetDirty);
    // A restore followed by a save still gives exactly one "UISTATE" (83 children).
    EXPECT_EQ (savedDocument (third)->getNumChildElements(), 83);
}

TEST (VantlesAudioProcessorState, UnreadableDataChangesNothing)
{
    // Installing this would move osc2Level from -10 to -20, so an unchanged value shows the
    // restore was refused.
    const auto validXml = "<PARAMS>" + paramXml ("osc2Level", "-20") + "</PARAMS>";

    struct Case
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
    };

    const Case cases[] = {
        { "empty", [] { return juce::MemoryBlock(); } },
        { "eight bytes", [&] { auto b = wrap (validXml); b.setSize (8); return b; } },
        { "wrong magic", [&] { auto b = wrap (validXml); b[0] = (char) (b[0] ^ 1); return b; } },
        { "zero length", [&] { auto b = wrap (validXml); b[4] = b[5] = b[6] = b[7] = 0; return b; } },
        { "not XML", [] { return binaryWithText ("this is not xml"); } },
        { "text only", [] { return binaryWithText ("plain words"); } },
    };

    // The hand-made format itself is readable.
    const auto readable = binaryWithText (validXml);
    // This confirms that the hand-made framing is accepted, so each failure below comes from the
    // damage in that case.
    ASSERT_NE (juce::AudioProcessor::getXmlFromBinary (readable.getData(), (int) readable.getSize()), nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh KnownState for each case keeps one case's effects out of the next.
        KnownState known;
        restoreState (known.processor, c.make());
        known.expectUnchanged();
    }
}

TEST (VantlesAudioProcessorState, TextJucesParserMustNotSeeChangesNothing)
{
    const std::string param = "<PARAM id=\"osc2Level\" value=\"-20\"/>";

    struct Case
    {
        const char* name;
        std::string text;
    };

    // Each of these crashed, hung or misled JUCE's XML parser, or was read although it is not a whole document.
    const Case cases[] = {
        { "UTF-8 lead byte at the end", "<PARAMS>" + param + "\xca" },
        { "four-byte lead at the end", "<PARAMS>" + param + "\xf0\x9f" },
        { "processing instruction inside an element", "<PARAMS>" + param + "<?" "?>c</PARAMS>" },
        { "character number cut at the end", "<PARAMS>" + param + "&#x" },
        { "self-referring entity", "<!DOCTYPE PARAMS [<!ENTITY e \"&ee;\">]><PARAMS>" + param + "&e;</PARAMS>" },
        { "nested 20000 deep", "<PARAMS>" + param + [] { std::string deep; for (auto i = 0; i < 20000; ++i) deep += "<a>"; return deep; }() },
        { "repeated attribute", "<PARAMS><PARAM id=\"osc2Level\" value=\"-20\" value=\"0\"/></PARAMS>" },
        { "repeated attribute in the saved sections", "<PARAMS>" + param + "<UISTATE presetName=\"a\" presetName=\"b\"/></PARAMS>" },
        { "cut inside the root's start tag", "<PARAMS" },
        { "cut inside an attribute of the root", "<PARAMS version=" },
        { "cut inside the root's end tag", "<PARAMS>" + param + "</PARAM" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        {
            KnownState known;
            restoreState (known.processor, binaryWithBytes (c.text));
            known.expectUnchanged();
        }

        {
            KnownState known;

            // When parseXmlDocument returns nothing, nothing is applied; when it does return a
            // document, applyPresetState must still install nothing from it.
            if (const auto document = vantles::parseXmlDocument (c.text.data(), c.text.size()))
                known.processor.applyPresetState (*document);

            known.expectUnchanged();
        }
    }

    // Parsed by JUCE alone, a document with a repeated attribute still installs nothing.
    KnownState known;
    known.processor.applyPresetState (*juce::parseXML ("<PARAMS><PARAM id=\"osc2Level\" value=\"-20\" value=\"0\"/></PARAMS>"));
    known.expectUnchanged();
}

TEST (VantlesAudioProcessorState, TruncatedStateChangesNothing)
{
    VantlesAudioProcessor source;
    setParameter (source, "osc2Level", -20.0f);
    source.setPresetInfo ("Cut", "factory:cut.xml");
    const auto whole = saveState (source);
    // The saved block is the 8-byte header (magic number and length) followed by the text, so this
    // is the text's byte count.
    const auto textLength = (int) whole.getSize() - 8;

    // Every cut inside the header, the root's start tag and the first parameter, then every 37th byte.
    for (auto cut = 1; cut < textLength; cut += cut < 120 ? 1 : 37)
    {
        SCOPED_TRACE (cut);
        KnownState known;
        known.processor.setStateInformation (whole.getData(), 8 + cut);
        known.expectUnchanged();
    }

    KnownState known;
    // The uncut block restores fully, so the refusals above come only from the cut.
    restoreState (known.processor, whole);
    EXPECT_FLOAT_EQ (rawValue (known.processor, "osc2Level"), -20.0f);
    EXPECT_EQ (known.processor.getPresetName(), "Cut");
}

TEST (VantlesAudioProcessorState, MidiLearnEntriesWithoutANumberAreSkipped)
{
    VantlesAudioProcessor processor;
    prepare (processor, blockSize);
    // Each rejected entry would bind drive. The empty and missing cc are not numbers, and
    // -2147483648 is outside the controller range. 4294967370 is 2^32 + 74, so a reader that
    // wrapped it to 32 bits would bind 74. The padded " 74 " is accepted.
    restoreState (processor, wrap ("<PARAMS><MIDILEARN>"
                                   "<MAP cc=\"abc\" param=\"drive\"/><MAP cc=\"\" param=\"drive\"/><MAP param=\"drive\"/>"
                                   "<MAP cc=\"-2147483648\" param=\"drive\"/><MAP cc=\"4294967370\" param=\"drive\"/>"
                                   "<MAP cc=\" 74 \" param=\"filterCutoff\"/></MIDILEARN></PARAMS>"));

    // Every controller is swept: 74 goes to 0 and all others go to 127, so any entry that had
    // bound drive would have raised it.
    for (auto cc = 0; cc < 128; ++cc)
        moveController (processor, cc, cc == 74 ? 0 : 127);

    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 0.0f);
    // 20 is the bottom of the cutoff range, which shows that only the padded entry bound 74.
    EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), 20.0f);

    const auto document = savedDocument (processor);
    const auto* learned = document->getChildByName ("MIDILEARN");
    ASSERT_NE (learned, nullptr);
    // Only the accepted entry is saved back.
    EXPECT_EQ (learned->getNumChildElements(), 1);
}

TEST (VantlesAudioProcessorState, UiStateTextIsReadStrictly)
{
    struct Case
    {
        const char* dirty;
        const char* view;
        bool expectedDirty;
        const char* expectedView;
    };

    // activeView keeps any whole number, even the most negative int, and falls back to 0 for
    // words, empty text or exponent form. For presetDirty the table expects "yes", "true" and
    // "-2147483648" to read as set, and "0" and "abc" not.
    const Case cases[] = { { "1", "3", true, "3" },        { "0", "1", false, "1" },           { "yes", "abc", true, "0" },
                           { "true", "", true, "0" },      { "-2147483648", "-2147483648", true, "-2147483648" },
                           { "abc", "1e9", false, "0" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dirty) + " " + c.view);
        VantlesAudioProcessor processor;
        restoreState (processor, wrap ("<PARAMS><UISTATE presetDirty=\"" + juce::String (c.dirty) + "\" activeView=\""
                                       + juce::String (c.view) + "\"/></PARAMS>"));
        EXPECT_EQ (processor.presetDirty.load(), c.expectedDirty);
        EXPECT_EQ (savedDocument (processor)->getChildByName ("UISTATE")->getStringAttribute ("activeView"), c.expectedView);
    }
}

TEST (VantlesAudioProcessorState, BadValuesFallBackToDefaults)
{
    struct Case
    {
        const char* value;
        float expected;
    };

    // "1e40" is finite as a double but not as a float; finite values outside the range are limited to it.
    // Text that is no number takes the default too, and so does an exponent JUCE's reader would wrap around.
    const Case cases[] = { { "1e40", -60.0f },         { "-1e40", -60.0f },        { "nan", -60.0f },
                           { "inf", -60.0f },          { "-3", -3.0f },            { "100", 6.0f },
                           { "-1e30", -60.0f },        { "abc", -60.0f },          { "", -60.0f },
                           { "12abc", -60.0f },        { "1e4294967297", -60.0f }, { "-1e4294967297", -60.0f },
                           { "1e-4294967297", 0.0f },  { "-2.5e0", -2.5f },        { " -7 ", -7.0f } };

    for (const auto viaState : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (viaState ? "state " : "preset ") + c.value);
            VantlesAudioProcessor processor;
            prepare (processor, blockSize);
            processBlock (processor, blockSize, { { 0, noteOn (60) } });
            // Both parameters are moved away from the document's values first, so each expectation
            // shows an install and not a leftover.
            setParameter (processor, "osc2Level", -12.0f);
            setParameter (processor, "drive", 7.0f);

            // An unknown id with a non-finite value sits between the two known entries, and drive
            // must still install after it.
            const auto xml = "<PARAMS>" + paramXml ("osc2Level", c.value) + paramXml ("bogus", "nan") + paramXml ("drive", "3")
                           + "</PARAMS>";

            if (viaState)
                restoreState (processor, wrap (xml));
            else
                processor.applyPresetState (*juce::parseXML (xml));

            EXPECT_FLOAT_EQ (rawValue (processor, "osc2Level"), c.expected);
            EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 3.0f);
            // The install clears the mark set by the two setParameter calls, through either path.
            EXPECT_FALSE (processor.presetDirty);

            // A restored state silences the voice at the next block; a preset keeps the held note.
            processBlock (processor, blockSize);
            EXPECT_EQ (processor.currentNote.load(), viaState ? -1 : 60);
        }
    }
}

TEST (VantlesAudioProcessorState, SanitiseReplacesOnlyNonFiniteKnownValues)
{
    VantlesAudioProcessor processor;
    juce::ValueTree tree ("PARAMS");
    // 1e39 is finite as a double but not as a float, so filterCutoff takes its default, "20000.0".
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "filterCutoff" }, { "value", "1e39" } }), nullptr);
    // Ids the processor does not know are left untouched, even with a non-finite value.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "bogus" }, { "value", "nan" } }), nullptr);
    // Out of range but finite, so it stays; sanitising does not clamp.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", "99" } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" } }), nullptr);
    // Text that is no number is replaced with drive's default, "0.0".
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", "abc" } }), nullptr);
    // Finite text is left as text; it is not rewritten to a number.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", "2e1" } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", "1e-4294967297" } }), nullptr);
    // A numeric property that is finite stays a double, and a NaN double (the next child) is
    // replaced like bad text.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", 5.5 } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", std::numeric_limits<double>::quiet_NaN() } }), nullptr);

    processor.sanitiseState (tree);
    EXPECT_EQ (tree.getChild (0)["value"].toString(), "20000.0");
    EXPECT_EQ (tree.getChild (1)["value"].toString(), "nan");
    EXPECT_EQ (tree.getChild (2)["value"].toString(), "99");
    EXPECT_FALSE (tree.getChild (3).hasProperty ("value"));
    EXPECT_EQ (tree.getChild (4)["value"].toString(), "0.0");
    EXPECT_EQ (tree.getChild (5)["value"].toString(), "2e1");
    EXPECT_EQ (tree.getChild (6)["value"].toString(), "1e-4294967297");
    EXPECT_EQ ((double) tree.getChild (7)["value"], 5.5);
    EXPECT_EQ (tree.getChild (8)["value"].toString(), "0.0");
}

TEST (VantlesAudioProcessorState, DirtyFlagFollowsChangesNotInstalls)
{
    VantlesAudioProcessor processor;
    EXPECT_FALSE (processor.presetDirty);

    setParameter (processor, "drive", 3.0f);
    EXPECT_TRUE (processor.presetDirty);

    processor.applyPresetState (*juce::parseXML ("<PARAMS>" + paramXml ("drive", "9") + "</PARAMS>"));
    // applyPresetState clears the mark and installs drive 9.
    EXPECT_FALSE (processor.presetDirty);
    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 9.0f);

    processor.setPresetName ("Renamed");
    // Renaming keeps whatever mark is there: false here, and true after the next change.
    EXPECT_FALSE (processor.presetDirty);
    setParameter (processor, "drive", 1.0f);
    processor.setPresetName ("Renamed again");
    EXPECT_TRUE (processor.presetDirty);

    processor.setPresetInfo ("Saved", "user:/saved.xml");
    EXPECT_FALSE (processor.presetDirty);

    // A learned controller marks the preset modified too.
    prepare (processor, blockSize);
    processor.beginLearn ("drive");
    moveController (processor, 30, 100);
    EXPECT_TRUE (processor.presetDirty);

    // A restored "UISTATE" sets the mark both ways, overriding its current value.
    restoreState (processor, wrap ("<PARAMS><UISTATE presetDirty=\"0\"/></PARAMS>"));
    EXPECT_FALSE (processor.presetDirty);
    restoreState (processor, wrap ("<PARAMS><UISTATE presetDirty=\"1\"/></PARAMS>"));
    EXPECT_TRUE (processor.presetDirty);
}

TEST (VantlesAudioProcessorState, AnAuditionKeepsTheNameAndMarksItModified)
{
    VantlesAudioProcessor processor;
    processor.setPresetInfo ("my bass", "user:/presets/my bass.xml");

    // An audition installs the document's values like a preset, but keeps the current name and
    // source and sets the modified mark.
    processor.auditionPresetState (*juce::parseXML ("<PARAMS>" + paramXml ("drive", "9") + "</PARAMS>"));
    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 9.0f);
    EXPECT_EQ (processor.getPresetName(), "my bass");
    EXPECT_EQ (processor.getPresetSource(), "user:/presets/my bass.xml");
    EXPECT_TRUE (processor.presetDirty);
    EXPECT_EQ (savedDocument (processor)->getChildByName ("UISTATE")->getStringAttribute ("presetDirty"), "1");

    // A document that installs nothing changes nothing, the mark included.
    processor.setPresetInfo ("my bass", "user:/presets/my bass.xml");
    // The repeated value attribute makes the document install nothing, so drive keeps 9.
    processor.auditionPresetState (*juce::parseXML ("<PARAMS><PARAM id=\"drive\" value=\"1\" value=\"2\"/></PARAMS>"));
    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 9.0f);
    EXPECT_FALSE (processor.presetDirty);
}

TEST (VantlesAudioProcessorState, InstalledValuesAreNumbersSoAutomationNeverMeetsText)
{
    const auto xml = "<PARAMS>" + paramXml ("drive", "3") + paramXml ("osc2Level", "-2.5e0") + paramXml ("filterCutoff", "abc")
                   + paramXml ("glideTime", "1e-4294967297") + paramXml ("bogus", "text") + "</PARAMS>";

    for (const auto viaState : { true, false })
    {
        SCOPED_TRACE (viaState ? "state" : "preset");
        VantlesAudioProcessor processor;

        if (viaState)
            restoreState (processor, wrap (xml));
        else
            processor.applyPresetState (*juce::parseXML (xml));

        for (const auto* id : { "drive", "osc2Level", "filterCutoff", "glideTime" })
        {
            SCOPED_TRACE (id);
            // Even "abc" and the underflowing exponent end up as doubles in the tree.
            EXPECT_TRUE (processor.apvts.state.getChildWithProperty ("id", id)["value"].isDouble());
        }

        // Unknown ids keep their text unconverted.
        EXPECT_EQ (processor.apvts.state.getChildWithProperty ("id", "bogus")["value"].toString(), "text");
        EXPECT_FLOAT_EQ (rawValue (processor, "osc2Level"), -2.5f);
        EXPECT_FLOAT_EQ (rawValue (processor, "glideTime"), 0.0f);

        // JUCE compares the tree's value with a NaN from automation when it saves; with text it would cast the NaN.
        processor.getParameters()[processor.findParameterIndex ("drive")]->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        const auto document = savedDocument (processor);
        EXPECT_EQ (document->getChildByAttribute ("id", "drive")->getStringAttribute ("value"), "0.0");
    }
}

TEST (VantlesAudioProcessorState, UnlistedParametersKeepTheirValueThroughSaveAndRestore)
{
    VantlesAudioProcessor processor;
    setParameter (processor, "filterEnabled", 0.0f);
    setParameter (processor, "lfoSyncBpm", 90.0f);

    // Written into the parameter tree, the changes are undoable.
    processor.apvts.copyState();
    // The assert shows there is undo history for applyPresetState to clear.
    ASSERT_TRUE (processor.undoManager.canUndo());

    // A preset that lists only some parameters leaves the others as they were.
    processor.applyPresetState (*juce::parseXML ("<PARAMS>" + paramXml ("drive", "4") + "</PARAMS>"));
    EXPECT_FLOAT_EQ (rawValue (processor, "filterEnabled"), 0.0f);
    EXPECT_FALSE (processor.presetDirty);
    // Installing a preset clears the undo history.
    EXPECT_FALSE (processor.undoManager.canUndo());

    const auto document = savedDocument (processor);

    for (auto* param : document->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (param->hasAttribute ("value")) << param->getStringAttribute ("id");

    EXPECT_EQ (processor.createStateXml()->getChildByAttribute ("id", "filterEnabled")->getStringAttribute ("value"), "0.0");

    VantlesAudioProcessor restored;
    // A second processor gets the unlisted values as well as the listed one.
    restoreState (restored, saveState (processor));
    EXPECT_FLOAT_EQ (rawValue (restored, "filterEnabled"), 0.0f);
    EXPECT_FLOAT_EQ (rawValue (restored, "lfoSyncBpm"), 90.0f);
    EXPECT_FLOAT_EQ (rawValue (restored, "drive"), 4.0f);
}

TEST (VantlesAudioProcessorState, PresetWithoutParametersOnlyClearsTheModifiedMark)
{
    VantlesAudioProcessor processor;
    setParameter (processor, "drive", 2.0f);
    processor.setPresetInfo ("Name", "factory:name.xml");
    setParameter (processor, "drive", 3.0f);
    processor.apvts.copyState(); // written into the parameter tree, the change is undoable
    ASSERT_TRUE (processor.undoManager.canUndo());

    // The root is not "PARAMS" and has no "PARAM" children, so no value changes.
    processor.applyPresetState (juce::XmlElement ("SOMETHING"));
    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 3.0f);
    EXPECT_FALSE (processor.presetDirty);
    EXPECT_FALSE (processor.undoManager.canUndo());
    // The preset identity set before the change is kept.
    EXPECT_EQ (processor.getPresetName(), "Name");

    // Whatever the installed document was called, the state stays a "PARAMS" document.
    const auto document = savedDocument (processor);
    EXPECT_EQ (document->getTagName(), "PARAMS");
    // The saved state is still 82 parameters plus "UISTATE".
    EXPECT_EQ (document->getNumChildElements(), 83);
}
