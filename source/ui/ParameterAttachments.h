#pragma once

#include "ui/ParameterWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui
{
/** Keeps a control and a parameter in step, like JUCE's parameter attachments, but hears changes made on other
    threads through a ParameterWatch: automation never makes the audio thread post a message. */
class ParameterAttachment
{
public:
    /** The callback receives the denormalised value on the message thread. */
    ParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> parameterChangedCallback,
                         juce::UndoManager* undoManager = nullptr);

    /** Calls the callback with the parameter's current value. */
    void sendInitialUpdate();

    /** Begins a gesture, sets the value and ends the gesture, when the value differs from the parameter's. */
    void setValueAsCompleteGesture (float newDenormalisedValue);

    void beginGesture();
    /** Sets the value inside a gesture begun with beginGesture, when it differs from the parameter's. */
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

private:
    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager = nullptr;
    std::function<void (float)> setValue;
    ParameterWatch watch;
};

/** A slider bound to a parameter: range, text conversion and double-click default. A drag is one gesture; a change
    outside a drag (a key, an accessibility client) is a gesture of its own. */
class SliderAttachment : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider,
                      juce::UndoManager* undoManager = nullptr);
    /** Binds to the parameter with this identifier; the parameter must exist. */
    SliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Slider& slider);
    ~SliderAttachment() override;

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false;
    bool dragging = false;
};

/** A toggle button bound to a parameter: on at a normalised value of 0.5 or more; each click is one gesture. */
class ButtonAttachment : private juce::Button::Listener
{
public:
    ButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button,
                      juce::UndoManager* undoManager = nullptr);
    ButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Button& button);
    ~ButtonAttachment() override;

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false;
};

/** A combo box bound to a parameter: item index k is the normalised value k / (items - 1); each choice is one
    gesture. */
class ComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    ComboBoxAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBox,
                        juce::UndoManager* undoManager = nullptr);
    ComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                        juce::ComboBox& comboBox);
    ~ComboBoxAttachment() override;

private:
    void setValue (float newValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    juce::RangedAudioParameter& storedParameter;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false;
};
} // namespace vantles::ui
