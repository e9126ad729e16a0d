#pragma once

#include <cstddef>
#include <cstdint>

namespace brenwick
{

// A byte buffer owned by its holder; registry reads replace it when a value needs more room.
class BWByteBuffer
{
public:
    BWByteBuffer() = default;
    ~BWByteBuffer() { delete[] data_; }
    BWByteBuffer(const BWByteBuffer&) = delete;
    BWByteBuffer& operator=(const BWByteBuffer&) = delete;

    // Replaces the buffer by a zero-filled one of exactly capacity bytes; false when out of memory
    // (the old buffer is kept).
    bool Allocate(std::size_t capacity);
    void Free();

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return size_; }
    void setSize(std::size_t size) { size_ = size; }

private:
    uint8_t* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

} // namespace brenwick
