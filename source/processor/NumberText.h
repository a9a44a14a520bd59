#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers written as text in documents read from outside. JUCE's own readers take text that is no number as 0 and let
// a long exponent overflow (undefined behaviour; "1e4294967297" comes out as 10), so these readers are used instead.
namespace vantles
{
/** The value of decimal number text ("-6", "0.25", "1.0e-5", "+3", "inf", "nan"; white space around it is allowed),
    or nothing when the text is no number. Numbers beyond the range of a double give an infinity, or zero when they
    are too small. */
std::optional<double> readNumber (const juce::String& text);

/** The value of decimal integer text ("74", "-1", "+3"; white space around it is allowed), or nothing when the text is
    no integer or lies outside the range of an int. */
std::optional<int> readInteger (const juce::String& text);
} // namespace vantles
