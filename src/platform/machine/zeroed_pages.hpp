// A fixed array of plain values that starts as all zero bytes without being written: its
// pages come from the host as anonymous memory, so a large table costs nothing at start
// and only the pages that are used are ever touched.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace zorvane {

template <typename T>
class ZeroedPages {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the values are taken as their zero bytes");

public:
    explicit ZeroedPages(size_t count) : count_(count) {
        if (count == 0) return;
        void* p = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
    }
    ZeroedPages(ZeroedPages&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    ZeroedPages& operator=(ZeroedPages&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
        return *this;
    }
    ZeroedPages(const ZeroedPages&) = delete;
    ZeroedPages& operator=(const ZeroedPages&) = delete;
    ~ZeroedPages() {
        if (data_ != nullptr) munmap(data_, bytes());
    }

    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return count_; }
    std::span<T> span() { return {data_, count_}; }

    // Every value back to zero bytes: the pages are given back to the host, which hands
    // out zero pages again when they are next used.
    void clear() {
        if (data_ == nullptr) return;
        if (madvise(data_, bytes(), MADV_DONTNEED) != 0)
            for (size_t i = 0; i < count_; ++i) data_[i] = T{};
    }

private:
    size_t bytes() const { return count_ * sizeof(T); }

    T* data_ = nullptr;
    size_t count_ = 0;
};

}  // namespace zorvane
