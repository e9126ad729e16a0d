#include "BWByteBuffer.h"

#include <new>

namespace brenwick
{

bool BWByteBuffer::Allocate(std::size_t capacity)
{
    auto* grown = new (std::nothrow) uint8_t[capacity == 0 ? 1 : capacity]();
    if (grown == nullptr)
        return false;
    delete[] data_;
    data_ = grown;
    capacity_ = capacity;
    size_ = 0;
    return true;
}

void BWByteBuffer::Free()
{
    delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
    size_ = 0;
}

} // namespace brenwick
