#pragma once

#include "BWFormatterBase.h"
#include "BWStatus.h"
#include "BWWideString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace brenwick
{

// Converters of the argument kinds (see BWFormatArgConverter).
int BWFormatStatus(BWFormatContext& context, const void* value);
int BWFormatBool(BWFormatContext& context, const void* value);
int BWFormatNarrowCString(BWFormatContext& context, const void* value);
int BWFormatNarrowStringObject(BWFormatContext& context, const void* value);
int BWFormatWideCString(BWFormatContext& context, const void* value);
int BWFormatWideStringObject(BWFormatContext& context, const void* value);
int BWFormatPointer(BWFormatContext& context, const void* value);
int BWFormatNullPointer(BWFormatContext& context, const void* value);
// Integers of any size; shown as a character with the "c" type.
int BWFormatIntegerValue(BWFormatContext& context, const BWFormatInteger& value);

namespace detail
{

template <typename T>
int formatInteger(BWFormatContext& context, const void* value)
{
    if (value == nullptr)
        return 0;
    const T v = *static_cast<const T*>(value);
    BWFormatInteger integer;
    integer.size = sizeof(T);
    integer.isSigned = std::is_signed<T>::value;
    integer.value = integer.isSigned ? static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
    return BWFormatIntegerValue(context, integer);
}

// A character array need not be terminated: its text ends at the first NUL or at its end.
template <typename CharT, std::size_t N>
int formatCharArray(BWFormatContext& context, const void* value)
{
    if (value == nullptr)
        return 0;
    const CharT* text = static_cast<const CharT*>(value);
    std::size_t length = 0;
    while (length < N && text[length] != 0)
        ++length;
    std::basic_string<CharT> copy;
    if (length == N)
        copy.assign(text, N);
    const CharT* terminated = length == N ? copy.c_str() : text;
    if constexpr (sizeof(CharT) == 1)
        context.formatter->FormatString(terminated, *context.fieldSpec);
    else
        context.formatter->FormatWideString(terminated, *context.fieldSpec);
    return 0;
}

template <typename T>
constexpr bool isCharacterType = std::is_same<T, char>::value || std::is_same<T, wchar_t>::value ||
                                 std::is_same<T, char16_t>::value || std::is_same<T, char32_t>::value;

template <typename T, typename Enable = void>
struct ArgMaker
{
    static BWFormatArg make(const T& value)
    {
        static_assert(std::is_integral<T>::value && !isCharacterType<T>,
                      "BWFormat has no conversion for this argument type; pass a string, a "
                      "fixed-width integer, bool, BWSTATUS or a pointer");
        return {&value, &formatInteger<T>};
    }
};

template <>
struct ArgMaker<BWSTATUS>
{
    static BWFormatArg make(const BWSTATUS& value) { return {&value, &BWFormatStatus}; }
};
template <>
struct ArgMaker<bool>
{
    static BWFormatArg make(const bool& value) { return {&value, &BWFormatBool}; }
};
template <>
struct ArgMaker<std::string>
{
    static BWFormatArg make(const std::string& value) { return {&value, &BWFormatNarrowStringObject}; }
};
template <>
struct ArgMaker<BWWString>
{
    static BWFormatArg make(const BWWString& value) { return {&value, &BWFormatWideStringObject}; }
};
template <>
struct ArgMaker<std::nullptr_t>
{
    static BWFormatArg make(const std::nullptr_t& value) { return {&value, &BWFormatNullPointer}; }
};
template <std::size_t N>
struct ArgMaker<char[N]>
{
    static BWFormatArg make(const char (&value)[N]) { return {value, &formatCharArray<char, N>}; }
};
template <std::size_t N>
struct ArgMaker<BWWChar[N]>
{
    static BWFormatArg make(const BWWChar (&value)[N]) { return {value, &formatCharArray<BWWChar, N>}; }
};
template <typename T>
struct ArgMaker<T*>
{
    static BWFormatArg make(T* const& value)
    {
        using Pointee = std::remove_cv_t<T>;
        if constexpr (std::is_same<Pointee, char>::value)
            return {&value, &BWFormatNarrowCString};
        else if constexpr (std::is_same<Pointee, BWWChar>::value)
            return {&value, &BWFormatWideCString};
        else
            return {&value, &BWFormatPointer};
    }
};

template <typename T>
BWFormatArg makeArg(const T& value)
{
    return ArgMaker<std::remove_cv_t<T>>::make(value);
}

} // namespace detail

// Formats with already paired arguments: sizes the result, then writes it.
std::string BWFormatArgs(const char* pattern, const BWFormatArg* args, uint32_t argCount);
BWWString BWFormatArgs(const BWWChar* pattern, const BWFormatArg* args, uint32_t argCount);

// Replaces the "{}" fields of the pattern with the text of the arguments:
// {[index][:[[fill]align][sign][#][0][width][grouping][.precision][type]]}.
template <typename... Args>
std::string BWFormat(const char* pattern, const Args&... args)
{
    const std::array<BWFormatArg, sizeof...(Args)> list{detail::makeArg(args)...};
    return BWFormatArgs(pattern, list.data(), static_cast<uint32_t>(list.size()));
}

template <typename... Args>
BWWString BWFormat(const BWWChar* pattern, const Args&... args)
{
    const std::array<BWFormatArg, sizeof...(Args)> list{detail::makeArg(args)...};
    return BWFormatArgs(pattern, list.data(), static_cast<uint32_t>(list.size()));
}

} // namespace brenwick
