// libFuzzer target: patterns for BWFormat (narrow and wide) and parameter-like texts for the text
// helpers. The first byte chooses what the rest feeds.
#include "installer/support/BWDebugOutput.h"
#include "installer/support/BWFormat.h"
#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWCharBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace brenwick;

namespace
{

// Joins byte pairs into code units, low byte first: 0xAC 0x20 becomes 0x20AC. An odd last byte is
// dropped, and zero units are kept, so callers passing c_str() may hand on a shorter text.
BWWString wideFrom(const uint8_t* data, std::size_t size)
{
    BWWString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<BWWChar>(data[i] | (data[i + 1] << 8));
    return text;
}

void formatPatterns(const uint8_t* data, std::size_t size)
{
    // The input has no terminator, so it is copied into a string before c_str() is passed on.
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const BWWString wide = wideFrom(data, size);
    const int32_t negative = -123456;
    const uint64_t big = 0xFEDCBA9876543210ULL;
    const char* nullText = nullptr;
    const BWWString wideText = BW_WIDE("wide \u20AC text");
    const char letters[4] = {'a', 'b', 'c', 'd'}; // not terminated
    // Each call offers many kinds of argument, so a random field or index is likely to meet a
    // different one. The results are dropped; the run looks for crashes, not for wrong text.
    BWFormat(narrow.c_str(), negative, std::string("text"), BWSTATUS_NO_MEMORY, big, &big, true, nullText, wideText,
             letters, uint8_t{200}, int16_t{-5});
    BWFormat(wide.c_str(), negative, std::string("text"), BWSTATUS(0x80070005), big, nullptr, false, nullText, wideText,
             letters, int8_t{-1}, uint16_t{7});
    // Without arguments, each replacement field takes the path for a missing argument.
    BWFormat(narrow.c_str());
}

void textHelpers(const uint8_t* data, std::size_t size)
{
    const BWWString text = wideFrom(data, size);
    const BWWString marker = BW_WIDE("{::BWICAKVPDLMTR::}");
    // One delimiter is the start of the other, so the two can match at the same place; the commas
    // below do the same.
    Split(text, {marker, marker + marker});
    Split(text.c_str(), {BW_WIDE(","), BW_WIDE("="), BW_WIDE(",,")});
    Trim(text);
    TrimLeadingChar(text, u'\\');
    EqualsNoCase(text, BW_WIDE("Yes"));
    StringEquals(text.c_str(), BW_WIDE("1"));
    int32_t signedValue = 0;
    uint32_t unsignedValue = 0;
    BWConvertStringToNumeric(text.c_str(), signedValue);
    BWConvertStringToNumeric(text.c_str(), unsignedValue);
    BWWCharBuffer buffer(8);
    buffer.Assign(text.c_str());
    // A second Assign on the same object meets the state the first one left. For an empty text the
    // start is 0, which substr accepts.
    buffer.Assign(text.substr(text.size() / 2).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    BWDebugOutputCapture quiet; // diagnostics are expected for malformed patterns
    // The lowest bit decides: an odd first byte feeds the patterns, an even one the text helpers.
    // The rest may be empty, which both accept.
    if (data[0] & 1)
        formatPatterns(data + 1, size - 1);
    else
        textHelpers(data + 1, size - 1);
    return 0;
}
