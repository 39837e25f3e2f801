#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace flow {

// An allocator for large arrays of plain records whose fresh state is all zero bytes. It takes
// the memory from calloc, which hands out large blocks as pages the system maps, already zero,
// when they are first touched; a default-constructed element is left as those zero bytes. So a
// buffer of many megabytes that nobody has written yet costs neither a clearing pass nor its
// page faults where it is made (the window's start).
//
// Only for aggregates without a destructor whose every member starts at zero: such objects come
// into being with the storage that holds them.
template <class T> struct ZeroedAllocator {
    static_assert(std::is_aggregate_v<T> && std::is_trivially_destructible_v<T> &&
                  std::is_trivially_copyable_v<T>);
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U> explicit ZeroedAllocator(const ZeroedAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        void* memory = std::calloc(n, sizeof(T));
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t /*n*/) noexcept { std::free(memory); }

    // The zero bytes are the default value already.
    template <class U> void construct(U* /*place*/) noexcept {}
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) = default;
};

} // namespace flow
