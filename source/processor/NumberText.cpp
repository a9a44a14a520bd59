/*
 * Strict parsing of number text. Both readers trim the white space around the text, accept a
 * single leading sign, and return an empty optional for empty text, a second sign, or characters
 * left over. readNumber uses std::from_chars and turns an out-of-range result into infinity or
 * zero. exceedsUpwards makes that choice from the decimal magnitude. readInteger accumulates the
 * digits by hand with a 64-bit limit.
 */
#include "processor/NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace vantles
{
namespace
{
// Number text without the white space around it and its sign, which goes to isNegative.
struct UnsignedText
{
    // digits views trimmed's bytes, so it is valid only while this object lives.
    explicit UnsignedText (const juce::String& text) : trimmed (text.trim())
    {
        digits = std::string_view (trimmed.toRawUTF8(), trimmed.getNumBytesAsUTF8());
        // A lone "-" sets isNegative but leaves digits empty, so isEmpty rejects it.
        isNegative = ! digits.empty() && digits.front() == '-';

        if (! digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix (1);
    }

    // Nothing to read, or a second sign.
    bool isEmpty() const { return digits.empty() || digits.front() == '-' || digits.front() == '+'; }

    const juce::String trimmed;
    std::string_view digits;
    bool isNegative = false;
};

// For digits that lie beyond a double's range: whether the number is too large (rather than too small), from the
// place of its first significant digit and its exponent.
bool exceedsUpwards (std::string_view digits)
{
    const auto exponentAt = digits.find_first_of ("eE");
    const auto mantissa = digits.substr (0, exponentAt);
    const auto point = std::min (mantissa.find ('.'), mantissa.size());
    const auto firstSignificant = mantissa.find_first_of ("123456789");

    if (firstSignificant == std::string_view::npos)
        return false;

    // Example: "123.4" has point 3 and first digit 0, giving 2; "0.005" has point 1 and first
    // digit 4, giving -3.
    juce::int64 magnitude = firstSignificant < point ? (juce::int64) (point - firstSignificant - 1)
                                                     : -(juce::int64) (firstSignificant - point);

    if (exponentAt != std::string_view::npos)
    {
        auto exponent = digits.substr (exponentAt + 1);
        const auto isNegative = ! exponent.empty() && exponent.front() == '-';

        if (! exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix (1);

        juce::int64 value = 0;

        for (const auto c : exponent)
            value = std::min<juce::int64> (value * 10 + (c - '0'), 1000000000);

        magnitude += isNegative ? -value : value;
    }

    // "1e400" reaches 400, which gives infinity; "1e-400" reaches -400, which gives zero.
    return magnitude >= 0;
}
} // namespace

std::optional<double> readNumber (const juce::String& text)
{
    const UnsignedText number (text);
    const auto digits = number.digits;

    if (number.isEmpty())
        return {};

    double value = 0.0;
    // The sign was already removed, so from_chars never sees a leading '+'.
    const auto [end, error] = std::from_chars (digits.data(), digits.data() + digits.size(), value);

    if (end != digits.data() + digits.size())
        return {};

    // On a range error from_chars leaves value unchanged, which is why it is assigned explicitly
    // here.
    if (error == std::errc::result_out_of_range)
        value = exceedsUpwards (digits) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        return {};

    return number.isNegative ? -value : value;
}

std::optional<int> readInteger (const juce::String& text)
{
    const UnsignedText number (text);

    if (number.isEmpty())
        return {};

    juce::int64 value = 0;

    for (const auto c : number.digits)
    {
        if (c < '0' || c > '9')
            return {};

        value = value * 10 + (c - '0');

        // The limit is one above int's maximum so that "-2147483648" still parses.
        if (value > (juce::int64) std::numeric_limits<int>::max() + 1)
            return {};
    }

    value = number.isNegative ? -value : value;

    // A positive 2147483648 passes the digit loop but is rejected here.
    if (value > std::numeric_limits<int>::max())
        return {};

    return (int) value;
}
} // namespace vantles
