// Loads the built Vantles.vst3 through JUCE's VST3 hosting, as a DAW would, and plays it.

#include "EditorLandmarks.h"
#include "TemporaryHome.h"
#include "XSession.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/SettingsFile.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::unique_ptr<juce::PluginDescription> findPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VANTLES_VST3_BUNDLE);
    return found.isEmpty() ? nullptr : std::make_unique<juce::PluginDescription> (*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    const auto description = findPlugin();

    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

void prepare (juce::AudioPluginInstance& plugin)
{
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    // The plug-in announces its latency once it is active; the host hears of it through its message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
}

/** A host's saved state around the plug-in's own state data, as JUCE's VST3 host stores it. */
juce::MemoryBlock hostStateAround (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

/** The plug-in's own saved document inside the host's saved state. */
std::unique_ptr<juce::XmlElement> pluginDocument (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock pluginState;

    if (head == nullptr || head->getChildByName ("IComponent") == nullptr
        || ! pluginState.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText()))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());
}

/** A normalised value the parameter can hold exactly: discrete parameters snap to their steps. */
float reachable (const juce::AudioProcessorParameter& parameter, float value)
{
    const auto steps = parameter.getNumSteps();

    if (steps <= 1 || steps >= 0x7fffffff)
        return value;

    return std::round (value * (float) (steps - 1)) / (float) (steps - 1);
}

/** Plays the messages (sample position, message) over the given number of samples, in host-sized blocks. */
juce::AudioBuffer<float> play (juce::AudioPluginInstance& plugin, int numSamples, std::vector<std::pair<int, juce::MidiMessage>> messages)
{
    juce::AudioBuffer<float> output (2, numSamples);
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);
        juce::MidiBuffer midi;

        for (const auto& [position, message] : messages)
            if (position >= start && position < start + length)
                midi.addEvent (message, position - start);

        block.setSize (2, length, false, false, true);
        block.clear();
        plugin.processBlock (block, midi);

        for (auto channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    return output;
}

/** Frequency from the rising zero crossings of a steady stretch, interpolated between samples. */
double measureFrequency (const float* samples, int numSamples)
{
    double first = -1.0, last = -1.0;
    auto crossings = 0;

    for (auto i = 1; i < numSamples; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto t = (i - 1) + samples[i - 1] / (double) (samples[i - 1] - samples[i]);

            if (first < 0.0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

juce::AudioProcessor::BusesLayout outputLayout (const juce::AudioChannelSet& set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (set);
    return layout;
}

/** The plug-in's own parameters, leaving out what the VST3 wrapper adds: bypass, and the controllers it
    turns into parameters, which cannot be automated. */
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;

    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter() && parameter->isAutomatable())
            result.add (parameter);

    return result;
}
} // namespace

TEST (VstHost, DescribesAnInstrumentFromUmberKestle)
{
    const auto description = findPlugin();
    ASSERT_NE (description, nullptr) << "no plug-in in " << VANTLES_VST3_BUNDLE;
    EXPECT_EQ (description->name, "Vantles");
    EXPECT_EQ (description->manufacturerName, "Umber Kestle");
    EXPECT_EQ (description->version, "0.1.0");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->category, "Instrument|Synth");
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);

    const auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Vantles");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST (VstHost, ExposesTheLayoutParametersByDisplayName)
{
    const auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto hosted = ownParameters (*plugin);

    VantlesAudioProcessor reference;
    const auto& expected = reference.getParameters();
    ASSERT_EQ (hosted.size(), 82);
    ASSERT_EQ (expected.size(), 82);

    for (auto i = 0; i < 82; ++i)
    {
        EXPECT_EQ (hosted[i]->getName (100), expected[i]->getName (100)) << i;
        EXPECT_NEAR (hosted[i]->getDefaultValue(), expected[i]->getDefaultValue(), 1.0e-6f) << i;
    }
}

TEST (VstHost, AcceptsMonoAndStereoOutputOnly)
{
    const auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    struct Case
    {
        juce::AudioChannelSet set;
        bool accepted;
    };

    const Case cases[] = {
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::quadraphonic(), false },
        { juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set.getDescription().toStdString());
        EXPECT_EQ (plugin->checkBusesLayoutSupported (outputLayout (c.set)), c.accepted);
    }

    ASSERT_TRUE (plugin->setBusesLayout (outputLayout (juce::AudioChannelSet::mono())));
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);
    ASSERT_TRUE (plugin->setBusesLayout (outputLayout (juce::AudioChannelSet::stereo())));
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST (VstHost, PlaysAPhraseAtThePitchItWasGiven)
{
    const auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    prepare (*plugin);
    EXPECT_EQ (plugin->getLatencySamples(), 1); // the voice's down-sampling filter delays it by 1.49 samples

    // A4 for half a second, then C5 after a rest.
    const auto output = play (*plugin, 60000,
                              { { 100, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) },
                                { 24000, juce::MidiMessage::noteOff (1, 69) },
                                { 30000, juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100) },
                                { 46000, juce::MidiMessage::noteOff (1, 72) } });

    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i))) << channel << " " << i;

    EXPECT_EQ (output.getMagnitude (0, 0, 100), 0.0f);
    EXPECT_GT (output.getRMSLevel (0, 4800, 14400), 0.05f);
    EXPECT_GT (output.getRMSLevel (0, 33000, 12000), 0.05f);
    EXPECT_NEAR (measureFrequency (output.getReadPointer (0, 4800), 14400), 440.0, 0.5);
    EXPECT_NEAR (measureFrequency (output.getReadPointer (1, 33000), 12000), 523.2511, 0.6);
    // Released, the voice fades out.
    EXPECT_LT (output.getMagnitude (0, 58000, 2000), 1.0e-3f);
}

TEST (VstHost, StateMovesEveryParameterAndMappingToASecondInstance)
{
    // MIDI learn is an editor action; a processor of this build makes a state that carries two mappings.
    juce::MemoryBlock learned;
    {
        VantlesAudioProcessor maker;
        maker.prepareToPlay (sampleRate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (const auto& [id, cc] : { std::pair { "filterCutoff", 74 }, std::pair { "drive", 21 } })
        {
            maker.beginLearn (id);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, 64), 0);
            maker.processBlock (buffer, midi);
        }

        maker.getStateInformation (learned);
    }

    const auto first = loadPlugin();
    const auto second = loadPlugin();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    prepare (*first);
    prepare (*second);

    const auto injected = hostStateAround (learned);
    first->setStateInformation (injected.getData(), (int) injected.getSize());
    const auto parameters = ownParameters (*first);

    // Spread the parameters over their travel, then let a block carry the changes to the processor.
    for (auto i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (reachable (*parameters[i], std::fmod (0.137f + 0.311f * (float) i, 1.0f)));

    play (*first, blockSize, {});

    juce::MemoryBlock state;
    first->getStateInformation (state);
    second->setStateInformation (state.getData(), (int) state.getSize());
    play (*second, blockSize, {});

    const auto restored = ownParameters (*second);
    ASSERT_EQ (restored.size(), parameters.size());

    for (auto i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR (restored[i]->getValue(), parameters[i]->getValue(), 1.0e-5f) << parameters[i]->getName (100);

    const auto document = pluginDocument (*second);
    ASSERT_NE (document, nullptr);
    ASSERT_NE (document->getChildByName ("MIDILEARN"), nullptr);
    EXPECT_EQ (document->getChildByName ("MIDILEARN")->getNumChildElements(), 2);

    // The mappings work there: the controllers move their parameters inside the second instance. (JUCE's host
    // passes changes the plug-in makes on to the edit controller, not to its own parameter objects, so the
    // plug-in's saved document is where to look.)
    EXPECT_NE (document->getChildByAttribute ("id", "filterCutoff")->getDoubleAttribute ("value"), 20000.0);
    EXPECT_NE (document->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value"), 0.0);
    play (*second, blockSize, { { 0, juce::MidiMessage::controllerEvent (1, 74, 127) }, { 1, juce::MidiMessage::controllerEvent (1, 21, 0) } });
    const auto after = pluginDocument (*second);
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getChildByAttribute ("id", "filterCutoff")->getDoubleAttribute ("value"), 20000.0);
    EXPECT_EQ (after->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value"), 0.0);
}

namespace
{
void runMessages (int milliseconds = 400)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The scale the plug-in's editor last wrote into the settings file. */
double storedScale()
{
    return vantles::ui::openSettingsFile()->getDoubleValue (vantles::ui::displayScaleKey, 0.0);
}

/** True when the image shows more than a plain fill: text, lines. */
bool showsSomething (const juce::Image& image)
{
    for (auto y = 0; y < image.getHeight(); ++y)
        for (auto x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != image.getPixelAt (0, 0))
                return true;

    return false;
}

bool nearlyEqual (juce::Colour a, juce::Colour b)
{
    constexpr auto levels = 8;
    return std::abs (a.getRed() - b.getRed()) <= levels && std::abs (a.getGreen() - b.getGreen()) <= levels
           && std::abs (a.getBlue() - b.getBlue()) <= levels;
}

/** The same picture, apart from the areas given in the images' own coordinates. A few anti-aliased pixels may differ
    (a curve redrawn from a parameter the host echoed back a rounding apart; a rounded edge cut by another repaint's
    clip), so up to one pixel in a thousand may differ, and by a few levels anywhere. On failure it says where. */
::testing::AssertionResult sameImages (const juce::Image& a, const juce::Image& b,
                                       const juce::RectangleList<int>& ignored = {})
{
    auto differing = 0;
    juce::Rectangle<int> where;
    juce::String first;

    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (! ignored.containsPoint ({ x, y }) && ! nearlyEqual (a.getPixelAt (x, y), b.getPixelAt (x, y)))
            {
                where = differing++ == 0 ? juce::Rectangle<int> (x, y, 1, 1) : where.getUnion ({ x, y, 1, 1 });
                if (first.isEmpty())
                    first = "(" + juce::String (x) + ", " + juce::String (y) + ") " + a.getPixelAt (x, y).toString()
                            + " against " + b.getPixelAt (x, y).toString();
            }

    if (differing <= a.getWidth() * a.getHeight() / 1000)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << differing << " pixels differ within " << where.toString() << ", first at "
                                         << first;
}
} // namespace

TEST (VstHost, OpensTheDesignedEditorResizesItThroughTheStepsSwitchesViewsAndClosesIt)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    vantles::test::XSession x;
    ASSERT_TRUE (x.isOpen()) << "the display lacks the XTEST extension";

    // The plug-in runs in this process: its settings go to the temporary home too.
    vantles::test::TemporaryHome home;
    const vantles::test::EditorLandmarks landmarks;
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    prepare (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    runMessages (1000);
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1100, 680));

    // The host resizes the window to each step, and once to a size between two steps.
    struct Step
    {
        juce::Rectangle<int> asked, settled;
        double scale;
    };

    const Step steps[] = {
        { { 825, 510 }, { 825, 510 }, 0.75 },     { { 1375, 850 }, { 1375, 850 }, 1.25 },
        { { 1650, 1020 }, { 1650, 1020 }, 1.5 },  { { 1100, 680 }, { 1100, 680 }, 1.0 },
        { { 1200, 742 }, { 1100, 680 }, 1.0 },    { { 1560, 965 }, { 1650, 1020 }, 1.5 },
        { { 1100, 680 }, { 1100, 680 }, 1.0 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.asked.toString());
        editor->setSize (step.asked.getWidth(), step.asked.getHeight());
        runMessages();
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), step.settled);
        EXPECT_DOUBLE_EQ (storedScale(), step.scale);
    }

    // The views, switched by clicks in the plug-in's own window: "BROWSE" lays the browser over the footer, "LOAD"
    // loads its selection and goes back.
    const auto origin = editor->getScreenPosition();
    const auto footer = juce::Rectangle<int> (0, 648, 1100, 32) + origin;
    const auto canvasFooter = x.grab (footer);
    ASSERT_TRUE (showsSomething (canvasFooter));

    x.click (origin + landmarks.browseTab());
    runMessages();
    EXPECT_FALSE (sameImages (x.grab (footer), canvasFooter));

    const auto load = landmarks.browserButton ("LOAD");
    ASSERT_TRUE (load.has_value());
    x.click (origin + *load);
    runMessages();
    EXPECT_TRUE (sameImages (x.grab (footer), canvasFooter));

    // "EXPAND MATRIX" lays the matrix over the canvas; its close button takes it away.
    // The scope and the LFO preview under it may move meanwhile. The pointer rests where the close button will be,
    // so whatever it hovers there looks the same before and after.
    const auto matrixArea = landmarks.matrixArea() + origin;
    x.moveTo (origin + landmarks.matrixClose());
    runMessages();
    const auto canvasUnderMatrix = x.grab (matrixArea);
    auto moving = landmarks.animatedAreas();
    moving.offsetAll (-landmarks.matrixArea().getPosition());
    x.click (origin + landmarks.matrixButton());
    runMessages();
    EXPECT_FALSE (sameImages (x.grab (matrixArea), canvasUnderMatrix));
    x.click (origin + landmarks.matrixClose());
    runMessages();
    EXPECT_TRUE (sameImages (x.grab (matrixArea), canvasUnderMatrix, moving));

    // A shortcut typed into the plug-in's window reaches its editor, which asks the host for the next step's size.
    x.click (origin + landmarks.browseTab().withX (20));
    x.pressKeys ({ "Control_L", "equal" });
    runMessages();
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1375, 850));
    EXPECT_DOUBLE_EQ (storedScale(), 1.25);

    editor.reset();
    runMessages();
    plugin.reset();
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
