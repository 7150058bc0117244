// Vectors whose storage has whole cache lines to itself. The arrays a pass writes at every step are
// kept in them, so that passes running side by side on two threads never write to one line: a line
// written by both threads moves between their cores at every step and costs more than the step.
#ifndef SEDSIM_CACHE_LINE_VECTOR_H
#define SEDSIM_CACHE_LINE_VECTOR_H

#include <cstddef>
#include <new>
#include <vector>

namespace sedsim {

inline constexpr std::size_t kCacheLineBytes = 64;

template <class T>
struct CacheLineAllocator {
    using value_type = T;
    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(::operator new (wholeLines(n), std::align_val_t{kCacheLineBytes}));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete (p, std::align_val_t{kCacheLineBytes}); }

    template <class U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept {
        return true;
    }

private:
    static std::size_t wholeLines(std::size_t n) {
        return (n * sizeof(T) + kCacheLineBytes - 1) / kCacheLineBytes * kCacheLineBytes;
    }
};

template <class T>
using CacheLineVector = std::vector<T, CacheLineAllocator<T>>;

} // namespace sedsim

#endif
