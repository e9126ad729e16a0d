#pragma once

#include "BWStatus.h"
#include "BWWideString.h"

#include <cstddef>

namespace brenwick
{

// A growable NUL-terminated UTF-16 buffer for texts handed to Windows. Capacity grows in
// multiples of the block size.
class BWWCharBuffer
{
public:
    explicit BWWCharBuffer(std::size_t blockSize = 8);
    ~BWWCharBuffer();
    BWWCharBuffer(const BWWCharBuffer&) = delete;
    BWWCharBuffer& operator=(const BWWCharBuffer&) = delete;

    // Copies the text; BWSTATUS_NO_MEMORY leaves the old buffer in place, emptied.
    BWSTATUS Assign(const BWWChar* text);
    void Free();

    BWWChar* data() { return data_; }
    const BWWChar* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

private:
    BWWChar* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t blockSize_;
};

} // namespace brenwick
