#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The inline text field in which value controls take a typed value; it looks and behaves the same everywhere.
namespace vantles::ui::widgets::inlineEditor
{
/** Opens a field over the owner: the text all selected, Return and focus loss commit, Escape cancels. The owner keeps
    the field and closes it with close(). */
std::unique_ptr<juce::TextEditor> open (juce::Component& owner, const juce::String& text, juce::Rectangle<int> bounds,
                                        std::function<void()> commit, std::function<void()> cancel);

/** The number typed into a field (or pasted): its leading number, 0 when it has none. "nan" also reads as 0, so
    that no control ever hands a parameter a value that is not a number; infinities and exponents beyond the range
    of a double stay infinite for the caller to clamp. */
double typedNumber (const juce::String& text);

/** Deletes the field after clearing the owner's pointer, so a focus loss during the deletion finds no field. */
void close (std::unique_ptr<juce::TextEditor>& field);
} // namespace vantles::ui::widgets::inlineEditor
