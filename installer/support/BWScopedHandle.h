#pragma once

#include <cstdio>
#include <type_traits>
#include <utility>

namespace brenwick
{

// Owns one handle and releases it exactly once: on destruction, Release or Reset. Each holder
// keeps its empty value beside the handle; a handle equal to it is never released.
// Traits: static Handle Empty(); static <result> Release(Handle) noexcept.
template <typename Handle, typename Traits>
class BWScopedHandle
{
public:
    using ReleaseResult = decltype(Traits::Release(std::declval<Handle>()));

    BWScopedHandle()
        : handle_(Traits::Empty()), empty_(Traits::Empty()) {}
    explicit BWScopedHandle(Handle handle, Handle empty = Traits::Empty())
        : handle_(handle), empty_(empty) {}
    ~BWScopedHandle() { Release(); }

    BWScopedHandle(const BWScopedHandle&) = delete;
    BWScopedHandle& operator=(const BWScopedHandle&) = delete;
    BWScopedHandle(BWScopedHandle&& other) noexcept
        : handle_(other.handle_), empty_(other.empty_)
    {
        other.handle_ = other.empty_;
    }
    BWScopedHandle& operator=(BWScopedHandle&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            handle_ = other.handle_;
            empty_ = other.empty_;
            other.handle_ = other.empty_;
        }
        return *this;
    }

    // Releases an owned handle; the result of the release call, or a default result when the
    // holder was empty.
    ReleaseResult Release()
    {
        if constexpr (std::is_void<ReleaseResult>::value)
        {
            if (handle_ != empty_)
                Traits::Release(handle_);
            handle_ = empty_;
        }
        else
        {
            ReleaseResult result{};
            if (handle_ != empty_)
                result = Traits::Release(handle_);
            handle_ = empty_;
            return result;
        }
    }

    void Reset(Handle handle)
    {
        Release();
        handle_ = handle;
    }

    // Gives up ownership; the holder is left empty.
    Handle Detach()
    {
        Handle handle = handle_;
        handle_ = empty_;
        return handle;
    }

    // For functions that return a handle through a pointer: releases first.
    Handle* Receive()
    {
        Release();
        return &handle_;
    }

    Handle Get() const { return handle_; }
    Handle Empty() const { return empty_; }
    bool IsSet() const { return handle_ != empty_; }

private:
    Handle handle_;
    Handle empty_;
};

struct BWCrtFileTraits
{
    static std::FILE* Empty() { return nullptr; }
    static void Release(std::FILE* file) noexcept { std::fclose(file); }
};

using BWScopedCrtFile = BWScopedHandle<std::FILE*, BWCrtFileTraits>;

} // namespace brenwick
