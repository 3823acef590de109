// A growing array of plain values kept in one block from malloc. It grows
// with realloc, which moves a large block by remapping its pages instead
// of copying them, so a list of hundreds of megabytes costs its own size
// in memory and no more.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace rtl {

template <class T>
class TPodArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TPodArray() = default;
    TPodArray(const TPodArray& other) { Append(other.Items, other.Used); }
    TPodArray(TPodArray&& other) noexcept
        : Items(std::exchange(other.Items, nullptr)),
          Used(std::exchange(other.Used, 0)),
          Capacity(std::exchange(other.Capacity, 0)) {}
    TPodArray& operator=(TPodArray other) noexcept {
        std::swap(Items, other.Items);
        std::swap(Used, other.Used);
        std::swap(Capacity, other.Capacity);
        return *this;
    }
    ~TPodArray() { std::free(Items); }

    size_t size() const { return Used; }
    bool empty() const { return Used == 0; }
    T* data() { return Items; }
    const T* data() const { return Items; }
    T& operator[](size_t i) { return Items[i]; }
    const T& operator[](size_t i) const { return Items[i]; }
    T& back() { return Items[Used - 1]; }
    const T& back() const { return Items[Used - 1]; }

    void push_back(const T& value) {
        if (Used == Capacity) Grow(Used + 1);
        Items[Used++] = value;
    }
    void Append(const T* values, size_t count) {
        if (count == 0) return;
        if (Capacity - Used < count) Grow(Used + count);
        std::memcpy(static_cast<void*>(Items + Used), values, count * sizeof(T));
        Used += count;
    }
    void pop_back() { --Used; }
    void Erase(size_t index) {
        std::memmove(static_cast<void*>(Items + index), Items + index + 1, (Used - index - 1) * sizeof(T));
        --Used;
    }
    // Grows as push_back does: a run of resizes costs linear time.
    void resize(size_t count) {
        if (count > Capacity) Grow(count);
        Used = count;
    }
    void reserve(size_t count) {
        if (count > Capacity) Reallocate(count);
    }
    void clear() {
        std::free(Items);
        Items = nullptr;
        Used = Capacity = 0;
    }

private:
    void Grow(size_t needed) { Reallocate(std::max(needed, Capacity < 16 ? 16 : Capacity * 2)); }
    void Reallocate(size_t capacity) {
        void* moved = std::realloc(static_cast<void*>(Items), capacity * sizeof(T));
        if (!moved) throw std::bad_alloc();
        Items = static_cast<T*>(moved);
        Capacity = capacity;
    }

    T* Items = nullptr;
    size_t Used = 0;
    size_t Capacity = 0;
};

}  // namespace rtl
