#pragma once

#include "BWFormatterBase.h"

#include <cstddef>

namespace brenwick {

// Writes into a bounded output area: characters beyond the area are only counted, so an area
// of nothing measures the result. One slot beyond the area must exist for the final NUL.
template <typename CharT>
class BWFormatterImplT : public BWFormatterBase {
public:
  BWFormatterImplT() = default;
  BWFormatterImplT(CharT* area, std::size_t capacity) : area_(area), capacity_(capacity) {}

  // Number of characters produced so far, written or not.
  std::size_t count() const { return count_; }

  void FormatWideString(const BWWChar* text, const BWFormatSpec& spec) override;
  void FormatString(const char* text, const BWFormatSpec& spec) override;
  void PutString(const char* text) override;
  void PutChar(char c) override;
  void FormatInteger(const BWFormatInteger& value, const BWFormatSpec& spec) override;
  void FormatDouble(double value, const BWFormatSpec& spec) override;
  void FormatFloat(float value, const BWFormatSpec& spec) override;

protected:
  void putUnit(CharT c) {
    if (count_ < capacity_)
      area_[count_] = c;
    ++count_;
  }
  void putNarrow(char c);
  void putWide(BWWChar c);
  void putFill(const BWFormatSpec& spec, std::size_t n);
  // Stores the terminating NUL at the current position (or the slot after the area).
  void terminate();

private:
  template <typename TextChar>
  void formatText(const TextChar* text, const BWFormatSpec& spec);
  template <typename Real>
  void formatReal(Real value, const BWFormatSpec& spec);
  // Writes prefix (sign or "0x") and body filled to the width; "=" pads between them.
  void putPadded(const char* prefix, std::size_t prefixLength, const char* body, std::size_t bodyLength,
                 const BWFormatSpec& spec, bool padAfterPrefix);

  CharT* area_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
};

extern template class BWFormatterImplT<char>;
extern template class BWFormatterImplT<BWWChar>;

}  // namespace brenwick
