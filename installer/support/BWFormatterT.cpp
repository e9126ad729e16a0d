/*
 * Expands a pattern with {} replacement fields into the output area and reports pattern mistakes
 * as diagnostic lines while formatting continues. FormatArgs is a two-state scanner: outside a
 * field it copies units, inside one it selects an argument and reads the specification. An
 * argument's converter is called with a null value to set defaults, then with the real value at
 * the closing bracket; both calls share one BWFormatSpec, which parseSpec changes in between. The
 * argument position and the output count carry over from field to field.
 */
#include "BWFormatterT.h"

#include "BWDebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <type_traits>

namespace brenwick
{

namespace
{

// Diagnostic lines start with this prefix (empty in the installer files).
const char* const kDiagnosticPrefix = "";

// Left undefined, so instantiating FormatArgs for a character type without a specialization below
// fails to compile.
template <typename CharT>
struct FormatterName;
template <>
struct FormatterName<char>
{
    static constexpr const char* value = "brenwick::BWFormatterT<char>::FormatArgs";
};
template <>
struct FormatterName<BWWChar>
{
    // The wide formatter works on UTF-16 code units: wchar_t as Windows has it.
    static constexpr const char* value = "brenwick::BWFormatterT<wchar_t>::FormatArgs";
};

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void BWFormatterPrintMessage(const char* format, ...)
{
    // A wide text the runtime cannot convert fails the whole call; the buffer then holds
    // whatever was written, and stays terminated.
    char buffer[512] = {};
    va_list args;
    va_start(args, format);
    // Text past 511 characters is cut, so the echo of a very long pattern loses its tail and its
    // newline.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    buffer[sizeof(buffer) - 1] = 0;
    BWDebugOutput(buffer);
}

void echoPattern(const char* pattern)
{
    // The pattern goes in as an argument because percent signs in it would otherwise be read as
    // conversions.
    BWFormatterPrintMessage("%s\n", pattern);
}

// A wide pattern goes to the runtime as a wide text, which converts it.
void echoPattern(const BWWChar* pattern)
{
    std::wstring wide;
    // The cast through the unsigned type prevents sign extension into a wider wchar_t; a surrogate
    // pair stays two elements.
    for (; *pattern != 0; ++pattern)
        wide += static_cast<wchar_t>(static_cast<std::make_unsigned_t<BWWChar>>(*pattern));
    BWFormatterPrintMessage("%S\n", wide.c_str());
}

bool isFieldSpace(uint32_t c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

bool isAlignment(uint32_t c)
{
    return c == '<' || c == '=' || c == '>' || c == '^';
}

bool isDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

// How parseSpec stopped. After Unsupported the offending character has been consumed; after
// Incomplete p still stands on the NUL.
enum class SpecEnd
{
    Ok,
    Unsupported,
    Incomplete
};

// Code of a pattern character as the diagnostics show it (narrow characters are signed).
template <typename CharT>
int characterCode(CharT c)
{
    // Byte 0xE9 is shown as -23, the 16-bit unit 0xE9 as 233.
    if constexpr (sizeof(CharT) == 1)
        return static_cast<signed char>(c);
    else
        return static_cast<int>(static_cast<uint32_t>(c));
}

// Widens without sign extension: a char holding 0xE9 becomes 0xE9, not 0xFFFFFFE9, so range tests
// see the real code.
template <typename CharT>
uint32_t unitOf(CharT c)
{
    return static_cast<uint32_t>(static_cast<std::make_unsigned_t<CharT>>(c));
}

// [[fill]align][sign]["#"]["0"][width][grouping]["." precision][type], parsed from p.
template <typename CharT>
SpecEnd parseSpec(const CharT*& p, BWFormatSpec& fieldSpec, int& unsupported)
{
    // The fill is stored in one byte, so a wide character above 0xFF becomes '?'.
    auto narrowFill = [](CharT c) {
        const uint32_t unit = unitOf(c);
        return static_cast<uint8_t>(unit <= 0xFF ? unit : '?');
    };
    // The second character is tested first so that an alignment character can itself be the fill:
    // "*>8" gives fill '*', alignment '>' and width 8, while "<<" fills with '<'. The NUL test
    // keeps p[1] inside the pattern.
    if (p[0] != 0 && isAlignment(unitOf(p[1])))
    {
        fieldSpec.fill = narrowFill(p[0]);
        fieldSpec.alignment = static_cast<uint8_t>(p[1]);
        p += 2;
    }
    else if (isAlignment(unitOf(p[0])))
    {
        fieldSpec.fill = ' ';
        fieldSpec.alignment = static_cast<uint8_t>(p[0]);
        ++p;
    }
    if (*p == '+' || *p == '-' || *p == ' ')
    {
        fieldSpec.sign = static_cast<uint8_t>(*p);
        ++p;
    }
    if (*p == '#')
    {
        fieldSpec.flags |= BWFormatSpec::kAlternate;
        ++p;
    }
    if (*p == '0')
    {
        // With "08" the fill becomes '0' and the padding goes between sign and digits. An
        // alignment already set, by the pattern or by the argument's defaults, wins, and the zero
        // is then just consumed.
        if (fieldSpec.alignment == 0)
        {
            fieldSpec.fill = '0';
            fieldSpec.alignment = '=';
        }
        ++p;
    }
    // Without digits the width from the argument's defaults stays. The value is kept modulo 65536.
    if (isDigit(unitOf(*p)))
    {
        uint16_t width = 0;
        for (; isDigit(unitOf(*p)); ++p)
            width = static_cast<uint16_t>(width * 10 + (unitOf(*p) - '0'));
        fieldSpec.width = width;
    }
    if (*p == '\'' || *p == ',' || *p == '_')
    {
        fieldSpec.grouping = static_cast<uint8_t>(*p);
        ++p;
    }
    if (*p == '.')
    {
        // Set before any digit is read: a lone "." means an explicit precision of 0, which differs
        // from no precision.
        fieldSpec.flags |= BWFormatSpec::kPrecisionGiven;
        ++p;
        uint16_t precision = 0;
        for (; isDigit(unitOf(*p)); ++p)
            precision = static_cast<uint16_t>(precision * 10 + (unitOf(*p) - '0'));
        fieldSpec.precision = precision;
    }
    const uint32_t type = unitOf(*p);
    const bool alternate = (fieldSpec.flags & BWFormatSpec::kAlternate) != 0;
    switch (type)
    {
        case 'x':
            fieldSpec.flags |= BWFormatSpec::kHex | (alternate ? BWFormatSpec::kFullWidth : 0);
            break;
        case 'X':
            fieldSpec.flags |= BWFormatSpec::kHex | BWFormatSpec::kUpperCase | (alternate ? BWFormatSpec::kFullWidth : 0);
            break;
        case 'd':
        case 'n':
            // The defaults may have turned hex on; these letters turn it off again.
            fieldSpec.flags &= static_cast<uint16_t>(~BWFormatSpec::kHex);
            break;
        case 'c':
            fieldSpec.flags |= BWFormatSpec::kCharacter;
            break;
        case 's':
            fieldSpec.flags |= BWFormatSpec::kTypeString;
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'F':
        case 'G':
            break;
        case 0:
            return SpecEnd::Incomplete;
        case '}':
            // The bracket is not consumed, because FormatArgs must see it to convert the argument
            // and leave the field.
            return SpecEnd::Ok;
        default:
            if (isFieldSpace(type))
                return SpecEnd::Ok;
            unsupported = characterCode(*p);
            // Consumed so that FormatArgs does not report the same character a second time as
            // unexpected.
            ++p;
            return SpecEnd::Unsupported;
    }
    ++p;
    return SpecEnd::Ok;
}

} // namespace

template <typename CharT>
std::size_t BWFormatterT<CharT>::FormatArgs(const CharT* pattern, const BWFormatArg* args, uint32_t argCount)
{
    const char* const name = FormatterName<CharT>::value;
    // Each report is the message line, then the pattern.
    auto report = [&](const char* format, auto... detail) {
        // Prefix and name always come first and argCount last, so a format passed to report needs
        // two %s at the start and a final %u, with its own details in between.
        BWFormatterPrintMessage(format, kDiagnosticPrefix, name, detail..., argCount);
        echoPattern(pattern);
    };

    uint32_t position = 0;
    // One more than the highest argument index used; 0 means that none was.
    uint32_t highestUsed = 0;
    bool inField = false;
    bool defaultsApplied = false;
    BWFormatSpec fieldSpec;

    // Must run before parseSpec, so that the pattern overrides the defaults, and once per field,
    // since a second run could undo what was parsed. The defaults come from the argument selected
    // at that moment, which is why an index belongs before the colon.
    auto applyDefaults = [&] {
        if (position < argCount && !defaultsApplied)
        {
            BWFormatContext context{this, &fieldSpec};
            args[position].converter(context, nullptr);
            defaultsApplied = true;
        }
    };

    const CharT* p = pattern;
    while (*p != 0)
    {
        const uint32_t c = unitOf(*p);
        if (!inField)
        {
            // Doubled brackets are tested before single ones. Reading p[1] is within the pattern
            // because *p is not the NUL.
            if (c == '{' && p[1] == '{')
            {
                this->putUnit(CharT('{'));
                p += 2;
            }
            else if (c == '{')
            {
                inField = true;
                defaultsApplied = false;
                // A fresh specification keeps one field's width or flags out of the next. The
                // position is not reset: "{1} {}" formats arguments 1 and 2.
                fieldSpec = BWFormatSpec{};
                ++p;
            }
            else if (c == '}' && p[1] == '}')
            {
                this->putUnit(CharT('}'));
                p += 2;
            }
            else if (c == '}')
            {
                report("%s: WARNING: %s: Discarding unexpected closing bracket }. FormatString follows, %u arguments.\n");
                ++p;
            }
            else
            {
                this->putUnit(*p);
                ++p;
            }
            continue;
        }

        if (isFieldSpace(c))
        {
            ++p;
        }
        else if (isDigit(c))
        {
            uint32_t index = 0;
            for (; isDigit(unitOf(*p)); ++p)
                index = index * 10 + (unitOf(*p) - '0');
            // A bad index leaves the position alone, so "{7}" at the start of a pattern with two
            // arguments is reported and then formats argument 0.
            if (index < argCount)
                position = index;
            else
                report("%s: ERROR: %s: Index=%u is an invalid index specification. FormatString follows, %u arguments.\n",
                       index);
        }
        else if (c == ':')
        {
            applyDefaults();
            ++p;
            // "{:}" has an empty specification. Skipping parseSpec also keeps the bracket from
            // being taken as a fill when an alignment character follows it.
            if (*p != '}')
            {
                int unsupported = 0;
                switch (parseSpec(p, fieldSpec, unsupported))
                {
                    case SpecEnd::Unsupported:
                        report("%s: WARNING: %s: Ignoring unsupported format specifier %d. FormatString follows, %u "
                               "arguments.\n",
                               unsupported);
                        break;
                    case SpecEnd::Incomplete:
                        // p is at the NUL, so the loop ends with inField still set and the missing
                        // bracket is reported as well.
                        report("%s: ERROR: %s: Incomplete format specification. FormatString follows, %u arguments.\n");
                        break;
                    case SpecEnd::Ok:
                        break;
                }
            }
        }
        else if (c == '}')
        {
            ++p;
            inField = false;
            if (position < argCount)
            {
                // Covers fields without a colon; otherwise the defaults have normally been applied
                // already.
                applyDefaults();
                BWFormatContext context{this, &fieldSpec};
                // A failed conversion is only reported: the argument still counts as used and the
                // next field moves on.
                if (args[position].converter(context, args[position].value) != 0)
                    report("%s: ERROR: %s: Conversion of argument %u failed. FormatString follows, %u arguments.\n",
                           position);
                ++position;
                if (position > highestUsed)
                    highestUsed = position;
            }
            else
            {
                report("%s: ERROR: %s: No argument for {} replacement field. FormatString follows, %u arguments.\n");
            }
        }
        else
        {
            report("%s: WARNING: %s: Ignoring unexpected character %d within {} replacement field. FormatString "
                   "follows, %u arguments.\n",
                   characterCode(*p));
            // Steps over the character so that the loop advances. An opening bracket inside a
            // field ends up here too.
            ++p;
        }
    }

    this->terminate();
    // Notices only unused arguments at the end: "{1}" with two arguments sets highestUsed to 2,
    // and the skipped argument 0 goes unreported.
    if (highestUsed < argCount)
        report("%s: ERROR: %s: More arguments than {} replacement fields. FormatString follows, %u arguments.\n");
    if (inField)
        report("%s: ERROR: %s: Missing closing bracket }. FormatString follows, %u arguments.\n");
    return this->count();
}

// These match the extern declarations in the header. Another character type needs a line here and
// its own FormatterName.
template class BWFormatterT<char>;
template class BWFormatterT<BWWChar>;

} // namespace brenwick
