/*
 * Binds sliders, toggle buttons and combo boxes to parameters. Each control attachment owns a
 * ParameterAttachment that converts between denormalised and normalised values, brackets host
 * writes in change gestures and hears parameter changes through a ParameterWatch. When the
 * parameter pushes a value into the control, the attachment raises ignoreCallbacks for the
 * duration of the synchronous notification, so the control's own listener does not write the value
 * back. Construction pushes the current value into the control before the listener is added.
 */
#include "ui/ParameterAttachments.h"

namespace vantles::ui
{
namespace
{
    // Debug builds stop at the assertion when no parameter has the identifier.
    juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
    {
        auto* parameter = state.getParameter (parameterID);
        jassert (parameter != nullptr);
        return *parameter;
    }

    // The slider's range runs through the parameter's own mapping, so skewed and custom ranges match the host's.
    juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
    {
        const auto range = parameter.getNormalisableRange();

        // Copies the parameter's float range and swaps in the ends the slider passes, so the
        // parameter's own conversion functions, skew and interval do the mapping.
        auto withEnds = [range] (double start, double end)
        {
            auto moved = range;
            moved.start = (float) start;
            moved.end = (float) end;
            return moved;
        };

        // All three callbacks round-trip through float, so the slider snaps and maps exactly as
        // the parameter does rather than at double precision.
        juce::NormalisableRange<double> sliderRange (
            (double) range.start, (double) range.end,
            [withEnds] (double start, double end, double proportion)
            { return (double) withEnds (start, end).convertFrom0to1 ((float) proportion); },
            [withEnds] (double start, double end, double value)
            { return (double) withEnds (start, end).convertTo0to1 ((float) value); },
            [withEnds] (double start, double end, double value)
            { return (double) withEnds (start, end).snapToLegalValue ((float) value); });
        // Copied so code that reads these members straight from the slider's range sees the
        // parameter's values.
        sliderRange.interval = range.interval;
        sliderRange.skew = range.skew;
        sliderRange.symmetricSkew = range.symmetricSkew;
        return sliderRange;
    }
} // namespace

ParameterAttachment::ParameterAttachment (juce::RangedAudioParameter& parameterToControl,
                                          std::function<void (float)> parameterChangedCallback,
                                          juce::UndoManager* undoManagerToUse)
    : parameter (parameterToControl)
    , undoManager (undoManagerToUse)
    , setValue (std::move (parameterChangedCallback))
    , watch (parameterToControl, [this] { sendInitialUpdate(); },
             ParameterWatch::Delivery::immediateOnMessageThread)
{
}

void ParameterAttachment::sendInitialUpdate()
{
    if (setValue != nullptr)
        setValue (parameter.convertFrom0to1 (parameter.getValue()));
}

void ParameterAttachment::setValueAsCompleteGesture (float newDenormalisedValue)
{
    const auto newValue = parameter.convertTo0to1 (newDenormalisedValue);

    // Comparing normalised values means an unchanged value opens no gesture and no undo
    // transaction.
    if (juce::approximatelyEqual (parameter.getValue(), newValue))
        return;

    beginGesture();
    parameter.setValueNotifyingHost (newValue);
    endGesture();
}

void ParameterAttachment::beginGesture()
{
    // A new transaction per gesture makes one drag or one click a single undo step.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    parameter.beginChangeGesture();
}

void ParameterAttachment::setValueAsPartOfGesture (float newDenormalisedValue)
{
    const auto newValue = parameter.convertTo0to1 (newDenormalisedValue);

    if (! juce::approximatelyEqual (parameter.getValue(), newValue))
        parameter.setValueNotifyingHost (newValue);
}

void ParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& sliderToControl,
                                    juce::UndoManager* undoManager)
    : slider (sliderToControl)
    , attachment (parameter, [this] (float value) { setValue (value); }, undoManager)
{
    // Text goes through the parameter's own text conversion, so typed input and shown text match
    // what the host displays.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    // The range is set before the initial value, so the slider does not clamp the parameter's
    // value into its previous range.
    slider.setNormalisableRange (sliderRangeFor (parameter));

    // The synchronous update runs with ignoreCallbacks raised, and the listener is added only
    // afterwards, so construction never writes to the parameter.
    attachment.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                    juce::Slider& sliderToControl)
    : SliderAttachment (parameterOf (state, parameterID), sliderToControl, state.undoManager)
{
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
}

void SliderAttachment::setValue (float newValue)
{
    // The notification is synchronous, so sliderValueChanged runs inside this scope, sees the flag
    // and returns.
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks)
        return;

    // The slider's own keys change the value without a drag: the host must still see a gesture around it.
    if (dragging)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
    else
        attachment.setValueAsCompleteGesture ((float) slider.getValue());
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    // From here until the drag ends, each value change is written inside this one gesture.
    dragging = true;
    attachment.beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    attachment.endGesture();
}

ButtonAttachment::ButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToControl,
                                    juce::UndoManager* undoManager)
    : button (buttonToControl)
    , attachment (parameter, [this] (float value) { setValue (value); }, undoManager)
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

ButtonAttachment::ButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                    juce::Button& buttonToControl)
    : ButtonAttachment (parameterOf (state, parameterID), buttonToControl, state.undoManager)
{
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener (this);
}

void ButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // The value compared here is the denormalised one the callback receives.
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

ComboBoxAttachment::ComboBoxAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBoxToControl,
                                        juce::UndoManager* undoManager)
    : comboBox (comboBoxToControl)
    , storedParameter (parameter)
    , attachment (parameter, [this] (float value) { setValue (value); }, undoManager)
{
    attachment.sendInitialUpdate();
    comboBox.addListener (this);
}

ComboBoxAttachment::ComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                        juce::ComboBox& comboBoxToControl)
    : ComboBoxAttachment (parameterOf (state, parameterID), comboBoxToControl, state.undoManager)
{
}

ComboBoxAttachment::~ComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void ComboBoxAttachment::setValue (float newValue)
{
    // For example, five items and a value that maps to 0.5 give index roundToInt (0.5 × 4) = 2.
    const auto proportion = storedParameter.convertTo0to1 (newValue);
    const auto index = juce::roundToInt (proportion * (float) (comboBox.getNumItems() - 1));

    // Leaving an already selected item alone avoids a redundant change notification.
    if (index == comboBox.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = comboBox.getNumItems();
    // A combo with at most one item maps to 0. For example, index 3 of 5 items gives 3 / 4 = 0.75.
    const auto proportion = numItems > 1 ? (float) comboBox.getSelectedItemIndex() / (float) (numItems - 1) : 0.0f;
    attachment.setValueAsCompleteGesture (storedParameter.convertFrom0to1 (proportion));
}
} // namespace vantles::ui
