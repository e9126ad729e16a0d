#pragma once

#include "BWFormatterImplT.h"

#include <cstddef>
#include <cstdint>

namespace brenwick
{

// Scans a "{}" pattern and formats the arguments into the output area. A malformed pattern is
// reported to the debugger output and formatting goes on.
template <typename CharT>
class BWFormatterT : public BWFormatterImplT<CharT>
{
public:
    using BWFormatterImplT<CharT>::BWFormatterImplT;

    // Returns the number of characters produced (without the terminating NUL).
    std::size_t FormatArgs(const CharT* pattern, const BWFormatArg* args, uint32_t argCount);
};

extern template class BWFormatterT<char>;
extern template class BWFormatterT<BWWChar>;

} // namespace brenwick
