/*
 * Copies NUL-terminated text into an owned array that grows in whole blocks and is reused while it
 * is large enough. Assign treats null as empty text and gives up the old array only once a larger
 * one exists.
 */
#include "BWWCharBuffer.h"

#include <algorithm>
#include <new>

namespace brenwick
{

// A block size of zero would make the rounding in Assign divide by zero.
BWWCharBuffer::BWWCharBuffer(std::size_t blockSize)
    : blockSize_(blockSize != 0 ? blockSize : 1)
{}

BWWCharBuffer::~BWWCharBuffer()
{
    Free();
}

BWSTATUS BWWCharBuffer::Assign(const BWWChar* text)
{
    if (data_ != nullptr)
        data_[0] = 0;
    std::size_t length = 0;
    if (text != nullptr)
    {
        while (text[length] != 0)
            ++length;
    }
    if (length + 1 > capacity_)
    {
        // Rounds up with room for the NUL: 8 characters in blocks of 8 need 9 units and get 16.
        const std::size_t capacity = (length + 1 + blockSize_ - 1) / blockSize_ * blockSize_;
        auto* grown = new (std::nothrow) BWWChar[capacity]();
        if (grown == nullptr)
            return BWSTATUS_NO_MEMORY;
        delete[] data_;
        data_ = grown;
        capacity_ = capacity;
    }
    else
    {
        std::fill(data_, data_ + capacity_, BWWChar(0));
    }
    std::copy(text, text + std::min(length, capacity_ - 1), data_);
    data_[std::min(length, capacity_ - 1)] = 0;
    return BWSTATUS_SUCCESS;
}

void BWWCharBuffer::Free()
{
    delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
}

} // namespace brenwick
