#include "BWFormatterImplT.h"

#include <cmath>
#include <cstring>

namespace brenwick
{

namespace
{

constexpr std::size_t kRealBufferSize = 31;
// The single-precision value of 9.0e18: larger magnitudes do not fit the integer part.
constexpr double kRealOverflow = 9000000202358128640.0;

std::size_t digitGroupSize(const BWFormatInteger& value, bool hex)
{
    if (!hex)
        return 3;
    return value.size == 8 ? 8 : 4;
}

// Writes the digits of magnitude backwards from end, with a separator between groups; pads
// with zeros to minDigits. Returns the first character.
char* writeDigits(char* end, uint64_t magnitude, unsigned base, bool upper, std::size_t minDigits,
                  char separator, std::size_t groupSize)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    std::size_t written = 0;
    do
    {
        if (separator != 0 && written != 0 && written % groupSize == 0)
            *--p = separator;
        *--p = digits[magnitude % base];
        magnitude /= base;
        ++written;
    } while (magnitude != 0 || written < minDigits);
    return p;
}

} // namespace

template <typename CharT>
void BWFormatterImplT<CharT>::putNarrow(char c)
{
    // Narrow characters widen as unsigned bytes.
    putUnit(static_cast<CharT>(static_cast<unsigned char>(c)));
}

template <typename CharT>
void BWFormatterImplT<CharT>::putWide(BWWChar c)
{
    if constexpr (sizeof(CharT) == 1)
    {
        const auto unit = static_cast<uint32_t>(c);
        putUnit(unit <= 0xFF ? static_cast<CharT>(unit) : static_cast<CharT>('?'));
    }
    else
    {
        putUnit(static_cast<CharT>(c));
    }
}

template <typename CharT>
void BWFormatterImplT<CharT>::putFill(const BWFormatSpec& fieldSpec, std::size_t n)
{
    const char fill = fieldSpec.fill != 0 ? static_cast<char>(fieldSpec.fill) : ' ';
    for (std::size_t i = 0; i < n; ++i)
        putNarrow(fill);
}

template <typename CharT>
void BWFormatterImplT<CharT>::terminate()
{
    if (area_ != nullptr)
        area_[count_ < capacity_ ? count_ : capacity_] = CharT(0);
}

template <typename CharT>
void BWFormatterImplT<CharT>::PutString(const char* text)
{
    if (text == nullptr)
        return;
    while (*text != 0)
        putNarrow(*text++);
}

template <typename CharT>
void BWFormatterImplT<CharT>::PutChar(char c)
{
    putNarrow(c);
}

template <typename CharT>
template <typename TextChar>
void BWFormatterImplT<CharT>::formatText(const TextChar* text, const BWFormatSpec& fieldSpec)
{
    if (text == nullptr)
    {
        PutString("<<nullptr>>");
        return;
    }
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    const std::size_t pad = fieldSpec.width > length ? fieldSpec.width - length : 0;
    std::size_t before = pad;
    if (fieldSpec.alignment == '<')
        before = 0;
    else if (fieldSpec.alignment == '^')
        before = pad / 2;
    putFill(fieldSpec, before);
    for (std::size_t i = 0; i < length; ++i)
    {
        if constexpr (sizeof(TextChar) == 1)
            putNarrow(text[i]);
        else
            putWide(text[i]);
    }
    putFill(fieldSpec, pad - before);
}

template <typename CharT>
void BWFormatterImplT<CharT>::FormatWideString(const BWWChar* text, const BWFormatSpec& fieldSpec)
{
    formatText(text, fieldSpec);
}

template <typename CharT>
void BWFormatterImplT<CharT>::FormatString(const char* text, const BWFormatSpec& fieldSpec)
{
    formatText(text, fieldSpec);
}

template <typename CharT>
void BWFormatterImplT<CharT>::putPadded(const char* prefix, std::size_t prefixLength, const char* body,
                                        std::size_t bodyLength, const BWFormatSpec& fieldSpec, bool padAfterPrefix)
{
    const std::size_t length = prefixLength + bodyLength;
    const std::size_t pad = fieldSpec.width > length ? fieldSpec.width - length : 0;
    std::size_t before = pad;
    std::size_t between = 0;
    if (fieldSpec.alignment == '<')
    {
        before = 0;
    }
    else if (fieldSpec.alignment == '^')
    {
        before = pad / 2;
    }
    else if (fieldSpec.alignment == '=' && padAfterPrefix)
    {
        before = 0;
        between = pad;
    }
    putFill(fieldSpec, before);
    for (std::size_t i = 0; i < prefixLength; ++i)
        putNarrow(prefix[i]);
    putFill(fieldSpec, between);
    for (std::size_t i = 0; i < bodyLength; ++i)
        putNarrow(body[i]);
    putFill(fieldSpec, pad - before - between);
}

template <typename CharT>
void BWFormatterImplT<CharT>::FormatInteger(const BWFormatInteger& value, const BWFormatSpec& fieldSpec)
{
    char buffer[40];
    char* const end = buffer + sizeof(buffer);
    const char separator = static_cast<char>(fieldSpec.grouping);
    const bool hex = (fieldSpec.flags & BWFormatSpec::kHex) != 0;
    char prefix[2];
    std::size_t prefixLength = 0;
    const char* first = nullptr;

    if (hex)
    {
        const unsigned bits = value.size >= 8 ? 64 : value.size * 8;
        const uint64_t masked = bits == 64 ? value.value : value.value & ((uint64_t{1} << bits) - 1);
        const std::size_t minDigits = (fieldSpec.flags & BWFormatSpec::kFullWidth) ? value.size * 2 : 1;
        first = writeDigits(end, masked, 16, (fieldSpec.flags & BWFormatSpec::kUpperCase) != 0, minDigits, separator,
                            digitGroupSize(value, true));
        if (fieldSpec.flags & BWFormatSpec::kAlternate)
        {
            prefix[0] = '0';
            prefix[1] = 'x';
            prefixLength = 2;
        }
    }
    else
    {
        const bool negative = value.isSigned && static_cast<int64_t>(value.value) < 0;
        // Unsigned negation gives the magnitude of the most negative value too.
        const uint64_t magnitude = negative ? uint64_t{0} - value.value : value.value;
        first = writeDigits(end, magnitude, 10, false, 1, separator, digitGroupSize(value, false));
        if (negative)
            prefix[prefixLength++] = '-';
        else if (fieldSpec.sign == '+' || fieldSpec.sign == ' ')
            prefix[prefixLength++] = static_cast<char>(fieldSpec.sign);
    }
    putPadded(prefix, prefixLength, first, static_cast<std::size_t>(end - first), fieldSpec, true);
}

template <typename CharT>
template <typename Real>
void BWFormatterImplT<CharT>::formatReal(Real value, const BWFormatSpec& fieldSpec)
{
    char text[kRealBufferSize + 1];
    std::size_t length = 0;
    auto append = [&](const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n && length < kRealBufferSize; ++i)
            text[length++] = s[i];
    };

    if (std::isnan(value))
    {
        append("nan", 3);
    }
    else if (std::isinf(value))
    {
        if (value < 0)
            append("-inf", 4);
        else
            append("inf", 3);
    }
    else if (std::fabs(static_cast<double>(value)) > kRealOverflow)
    {
        append("<<overflow>>", 12);
    }
    else
    {
        if (value < 0) // negative zero is not below zero and shows no sign
            append("-", 1);
        const Real magnitude = std::fabs(value);
        uint64_t integerPart = static_cast<uint64_t>(magnitude);
        const unsigned precision = (fieldSpec.flags & BWFormatSpec::kPrecisionGiven) ? fieldSpec.precision : 6;
        // Digits beyond 18 no longer fit the scaled 64-bit fraction; they are written as zeros.
        const unsigned exactDigits = precision > 18 ? 18 : precision;
        uint64_t fraction = 0;
        if (exactDigits > 0)
        {
            Real scaled = magnitude - static_cast<Real>(integerPart);
            for (unsigned i = 0; i < exactDigits / 3; ++i)
                scaled = static_cast<Real>(static_cast<double>(scaled) * 1000.0);
            for (unsigned i = 0; i < exactDigits % 3; ++i)
                scaled = static_cast<Real>(static_cast<double>(scaled) * 10.0);
            fraction = static_cast<uint64_t>(scaled);
            if (scaled - static_cast<Real>(fraction) >= static_cast<Real>(0.5))
                ++fraction;
            uint64_t limit = 1;
            for (unsigned i = 0; i < exactDigits; ++i)
                limit *= 10;
            if (fraction >= limit)
            {
                fraction = 0;
                ++integerPart;
            }
        }
        char digits[40];
        char* const end = digits + sizeof(digits);
        const char* first = writeDigits(end, integerPart, 10, false, 1, static_cast<char>(fieldSpec.grouping), 3);
        append(first, static_cast<std::size_t>(end - first));
        if (precision > 0)
        {
            append(".", 1);
            first = writeDigits(end, fraction, 10, false, exactDigits, 0, 3);
            append(first, static_cast<std::size_t>(end - first));
            for (unsigned i = exactDigits; i < precision && length < kRealBufferSize; ++i)
                append("0", 1);
        }
    }
    text[length] = 0;
    // Floating values have no "=" placement: they are filled as a whole.
    putPadded("", 0, text, length, fieldSpec, false);
}

template <typename CharT>
void BWFormatterImplT<CharT>::FormatDouble(double value, const BWFormatSpec& fieldSpec)
{
    formatReal(value, fieldSpec);
}

template <typename CharT>
void BWFormatterImplT<CharT>::FormatFloat(float value, const BWFormatSpec& fieldSpec)
{
    formatReal(value, fieldSpec);
}

template class BWFormatterImplT<char>;
template class BWFormatterImplT<BWWChar>;

} // namespace brenwick
