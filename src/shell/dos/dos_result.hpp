// The result of a typed DOS call: its value, or the DOS error the call failed with.
#pragma once

#include <utility>

#include "platform/dos/dos_error.hpp"

namespace zorvane::shell {

template <typename T>
class DosResult {
public:
    DosResult(T value) : value_(std::move(value)) {}
    DosResult(DosError error) : error_(error == DosError::None ? DosError::GeneralFailure : error) {}

    bool ok() const { return error_ == DosError::None; }
    explicit operator bool() const { return ok(); }
    DosError error() const { return error_; }

    // The value; only for a result that is ok().
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T value_or(T fallback) const { return ok() ? value_ : fallback; }

private:
    T value_{};
    DosError error_ = DosError::None;
};

// A call that gives nothing back but success or its error.
template <>
class DosResult<void> {
public:
    DosResult() = default;
    DosResult(DosError error) : error_(error) {}

    bool ok() const { return error_ == DosError::None; }
    explicit operator bool() const { return ok(); }
    DosError error() const { return error_; }

private:
    DosError error_ = DosError::None;
};

using DosStatus = DosResult<void>;

}  // namespace zorvane::shell
