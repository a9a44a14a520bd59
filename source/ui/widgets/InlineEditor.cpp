#include "ui/widgets/InlineEditor.h"

#include "ui/Fonts.h"
#include "processor/NumberText.h"
#include "ui/Palette.h"

#include <cmath>

namespace vantles::ui::widgets::inlineEditor
{
namespace
{
    // The text up to the end of its leading decimal number: sign, digits, fraction and exponent.
    juce::String leadingNumber (const juce::String& text)
    {
        auto end = text.getCharPointer();
        const auto skipDigits = [&end] { while (end.isDigit()) ++end; };

        if (*end == '+' || *end == '-')
            ++end;

        skipDigits();

        if (*end == '.')
        {
            ++end;
            skipDigits();
        }

        if (*end == 'e' || *end == 'E')
        {
            auto exponent = end + 1;

            if (*exponent == '+' || *exponent == '-')
                ++exponent;

            if (exponent.isDigit())
            {
                end = exponent;
                skipDigits();
            }
        }

        return juce::String (text.getCharPointer(), end);
    }
} // namespace

std::unique_ptr<juce::TextEditor> open (juce::Component& owner, const juce::String& text, juce::Rectangle<int> bounds,
                                        std::function<void()> commit, std::function<void()> cancel)
{
    auto field = std::make_unique<juce::TextEditor>();
    field->setFont (fonts::makeFont (fonts::spec (5)));
    field->setColour (juce::TextEditor::backgroundColourId, palette::hairline);
    field->setColour (juce::TextEditor::textColourId, palette::textBright);
    field->setColour (juce::TextEditor::outlineColourId, palette::accent);
    field->setBorder (juce::BorderSize<int> (1, 4, 1, 4));
    field->setText (text, juce::dontSendNotification);
    field->selectAll();
    field->setBounds (bounds);
    field->setEscapeAndReturnKeysConsumed (true);
    field->onReturnKey = commit;
    field->onFocusLost = std::move (commit);
    field->onEscapeKey = std::move (cancel);

    owner.addAndMakeVisible (*field);

    // Focus only reaches a field that is on screen (not while painting a picture of the control).
    if (owner.isShowing())
        field->grabKeyboardFocus();

    return field;
}

void close (std::unique_ptr<juce::TextEditor>& field)
{
    const auto closing = std::move (field);
    juce::ignoreUnused (closing);
}

double typedNumber (const juce::String& text)
{
    // A trailing unit ("250 Hz") is allowed, so fall back to the leading number; both are read strictly, so that a
    // long exponent cannot wrap around.
    const auto trimmed = text.trim();
    auto value = readNumber (trimmed);

    if (! value.has_value())
        value = readNumber (leadingNumber (trimmed));

    return value.has_value() && ! std::isnan (*value) ? *value : 0.0;
}
} // namespace vantles::ui::widgets::inlineEditor
