#include "ui/widgets/InlineEditor.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::widgets::inlineEditor
{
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
} // namespace vantles::ui::widgets::inlineEditor
