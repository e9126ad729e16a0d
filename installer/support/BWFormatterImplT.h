#pragma once

#include "BWFormatterBase.h"

#include <cstddef>

namespace brenwick
{

// Writes into a bounded output area: characters beyond the area are only counted, so an area
// of nothing measures the result. One slot beyond the area must exist for the final NUL.
template <typename CharT>
class BWFormatterImplT : public BWFormatterBase
{
public:
    BWFormatterImplT() = default;
    BWFormatterImplT(CharT* area, std::size_t capacity)
        : area_(area), capacity_(capacity) {}

    // Number of characters produced so far, written or not.
    std::size_t count() const { return count_; }

    void FormatWideString(const BWWChar* text, const BWFormatSpec& fieldSpec) override;
    void FormatString(const char* text, const BWFormatSpec& fieldSpec) override;
    void PutString(const char* text) override;
    void PutChar(char c) override;
    void FormatInteger(const BWFormatInteger& value, const BWFormatSpec& fieldSpec) override;
    void FormatDouble(double value, const BWFormatSpec& fieldSpec) override;
    void FormatFloat(float value, const BWFormatSpec& fieldSpec) override;

protected:
    void putUnit(CharT c)
    {
        if (count_ < capacity_)
            area_[count_] = c;
        ++count_;
    }
    void putNarrow(char c);
    void putWide(BWWChar c);
    void putFill(const BWFormatSpec& fieldSpec, std::size_t n);
    // Stores the terminating NUL at the current position (or the slot after the area).
    void terminate();

private:
    template <typename TextChar>
    void formatText(const TextChar* text, const BWFormatSpec& fieldSpec);
    template <typename Real>
    void formatReal(Real value, const BWFormatSpec& fieldSpec);
    // Writes prefix (sign or "0x") and body filled to the width; "=" pads between them.
    void putPadded(const char* prefix, std::size_t prefixLength, const char* body, std::size_t bodyLength,
                   const BWFormatSpec& fieldSpec, bool padAfterPrefix);

    CharT* area_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

extern template class BWFormatterImplT<char>;
extern template class BWFormatterImplT<BWWChar>;

} // namespace brenwick
