#include "BWFormat.h"

#include "BWFormatterT.h"

namespace brenwick
{

namespace
{

template <typename CharT>
std::basic_string<CharT> formatArgs(const CharT* pattern, const BWFormatArg* args, uint32_t argCount)
{
    std::basic_string<CharT> result;
    if (pattern == nullptr)
        return result;
    BWFormatterT<CharT> sizer;
    const std::size_t length = sizer.FormatArgs(pattern, args, argCount);
    if (length == 0)
        return result;
    result.resize(length);
    // The string's own terminator slot takes the formatter's final NUL.
    BWFormatterT<CharT> writer(&result[0], length);
    writer.FormatArgs(pattern, args, argCount);
    return result;
}

void showAsCharacter(BWFormatContext& context, uint64_t value)
{
    const auto low = static_cast<signed char>(value & 0xFF);
    char text[2] = {low, 0};
    if (value == 0)
        context.formatter->FormatString("NUL", *context.fieldSpec);
    else if (low < 32)
        context.formatter->FormatString("?", *context.fieldSpec);
    else
        context.formatter->FormatString(text, *context.fieldSpec);
}

} // namespace

std::string BWFormatArgs(const char* pattern, const BWFormatArg* args, uint32_t argCount)
{
    return formatArgs(pattern, args, argCount);
}

BWWString BWFormatArgs(const BWWChar* pattern, const BWFormatArg* args, uint32_t argCount)
{
    return formatArgs(pattern, args, argCount);
}

int BWFormatIntegerValue(BWFormatContext& context, const BWFormatInteger& value)
{
    if (context.fieldSpec->flags & BWFormatSpec::kCharacter)
        showAsCharacter(context, value.value);
    else
        context.formatter->FormatInteger(value, *context.fieldSpec);
    return 0;
}

int BWFormatStatus(BWFormatContext& context, const void* value)
{
    if (value == nullptr)
    {
        context.fieldSpec->flags |= BWFormatSpec::kHex | BWFormatSpec::kUpperCase | BWFormatSpec::kFullWidth |
                                    BWFormatSpec::kAlternate;
        return 0;
    }
    const uint32_t code = static_cast<const BWSTATUS*>(value)->value;
    BWFormatInteger number;
    number.value = code;
    number.size = 4;
    BWFormatIntegerValue(context, number);
    // The name follows the number without any field format.
    context.formatter->PutChar('(');
    context.formatter->PutString(BWStatusDisplayName(code));
    context.formatter->PutChar(')');
    return 0;
}

int BWFormatBool(BWFormatContext& context, const void* value)
{
    if (value != nullptr)
        context.formatter->FormatString(*static_cast<const bool*>(value) ? "true" : "false", *context.fieldSpec);
    return 0;
}

int BWFormatNarrowCString(BWFormatContext& context, const void* value)
{
    if (value != nullptr)
        context.formatter->FormatString(*static_cast<const char* const*>(value), *context.fieldSpec);
    return 0;
}

int BWFormatNarrowStringObject(BWFormatContext& context, const void* value)
{
    if (value != nullptr)
        context.formatter->FormatString(static_cast<const std::string*>(value)->c_str(), *context.fieldSpec);
    return 0;
}

int BWFormatWideCString(BWFormatContext& context, const void* value)
{
    if (value != nullptr)
        context.formatter->FormatWideString(*static_cast<const BWWChar* const*>(value), *context.fieldSpec);
    return 0;
}

int BWFormatWideStringObject(BWFormatContext& context, const void* value)
{
    if (value != nullptr)
        context.formatter->FormatWideString(static_cast<const BWWString*>(value)->c_str(), *context.fieldSpec);
    return 0;
}

namespace
{
int formatAddress(BWFormatContext& context, const void* address)
{
    BWFormatInteger integer;
    integer.value = reinterpret_cast<uintptr_t>(address);
    integer.size = 8;
    return BWFormatIntegerValue(context, integer);
}
} // namespace

int BWFormatPointer(BWFormatContext& context, const void* value)
{
    if (value == nullptr)
    {
        context.fieldSpec->flags |= BWFormatSpec::kHex | BWFormatSpec::kFullWidth | BWFormatSpec::kAlternate;
        return 0;
    }
    return formatAddress(context, *static_cast<const void* const*>(value));
}

int BWFormatNullPointer(BWFormatContext& context, const void* value)
{
    if (value == nullptr)
        return BWFormatPointer(context, nullptr);
    return formatAddress(context, nullptr);
}

} // namespace brenwick
