// InlineVector: a vector whose first few elements live inside it. The dictionaries of messages hold three or four
// entries, and a separate allocation for them cost as much as the dictionary's own.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class T, size_t N>
class InlineVector {
public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    ~InlineVector() {
        for (T& element : *this) element.~T();
        if (m_data != Inline()) ::operator delete(m_data);
    }

    size_t size() const noexcept { return m_size; }
    T* begin() noexcept { return m_data; }
    T* end() noexcept { return m_data + m_size; }
    const T* begin() const noexcept { return m_data; }
    const T* end() const noexcept { return m_data + m_size; }
    T& operator[](size_t index) noexcept { return m_data[index]; }
    const T& operator[](size_t index) const noexcept { return m_data[index]; }
    T& back() noexcept { return m_data[m_size - 1]; }

    void reserve(size_t capacity) {
        if (capacity > m_capacity) MoveTo(Allocate(capacity), capacity);
    }

    void pop_back() noexcept { m_data[--m_size].~T(); }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (m_size < m_capacity) {
            T* made = new (m_data + m_size) T(std::forward<Args>(args)...);
            ++m_size;
            return *made;
        }
        // Made in the new storage before the others move, in case the arguments refer to one of them.
        const size_t capacity = m_capacity * 2;
        T* fresh = Allocate(capacity);
        try {
            new (fresh + m_size) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
        MoveTo(fresh, capacity);
        return m_data[m_size++];
    }

private:
    static T* Allocate(size_t capacity) { return static_cast<T*>(::operator new(capacity * sizeof(T))); }
    T* Inline() noexcept { return reinterpret_cast<T*>(m_inline); }

    /// Moves the elements into `fresh` (their moves do not throw) and frees the old storage.
    void MoveTo(T* fresh, size_t capacity) noexcept {
        static_assert(std::is_nothrow_move_constructible_v<T>);
        for (size_t i = 0; i < m_size; ++i) {
            new (fresh + i) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        if (m_data != Inline()) ::operator delete(m_data);
        m_data = fresh;
        m_capacity = capacity;
    }

    alignas(T) unsigned char m_inline[N * sizeof(T)];
    T* m_data = Inline();
    size_t m_size = 0;
    size_t m_capacity = N;
};
