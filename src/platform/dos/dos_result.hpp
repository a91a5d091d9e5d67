// The result of a DOS operation: its value, or the DOS error it failed with. The kernel's
// services and the shell's typed DOS calls both give their results this way. A result must
// be looked at (the compiler warns when one is dropped), and asking a failed result for
// its value stops the process instead of handing out a made-up one.
#pragma once

#include <optional>
#include <utility>

#include "platform/dos/dos_error.hpp"
#include "platform/machine/verify.hpp"

namespace zorvane {

template <typename T>
class [[nodiscard]] DosResult {
public:
    DosResult(T value) : value_(std::move(value)) {}
    DosResult(DosError error) : error_(error == DosError::None ? DosError::GeneralFailure : error) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    DosError error() const { return error_; }

    // The value; asking a failed result for it is a fault of the caller.
    T& operator*() & { return (check(), *value_); }
    const T& operator*() const& { return (check(), *value_); }
    T&& operator*() && { return (check(), std::move(*value_)); }
    T* operator->() { return (check(), &*value_); }
    const T* operator->() const { return (check(), &*value_); }
    T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

private:
    void check() const {
        if (!value_) verify_failed("the value of a failed DOS operation was asked for", __FILE__, __LINE__);
    }

    std::optional<T> value_;
    DosError error_ = DosError::None;
};

// An operation that gives nothing back but success or its error.
template <>
class [[nodiscard]] DosResult<void> {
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

// The error of a result or of a bare error code (None when it succeeded), so that the
// TRY helpers below serve both.
template <typename T>
DosError error_of(const DosResult<T>& result) {
    return result.ok() ? DosError::None : result.error();
}
inline DosError error_of(DosError error) { return error; }

}  // namespace zorvane

// Returns the error from the enclosing function when the operation failed. The enclosing
// function returns a DosError, a DosStatus or any DosResult.
#define DOS_TRY(expression)                                                             \
    do {                                                                                \
        if (const ::zorvane::DosError dos_try_error_ = ::zorvane::error_of(expression); \
            dos_try_error_ != ::zorvane::DosError::None)                                \
            return dos_try_error_;                                                      \
    } while (0)

// The value of a DosResult, or a return of its error from the enclosing function.
#define DOS_TRY_VALUE(expression)                             \
    __extension__({                                           \
        auto dos_try_result_ = (expression);                  \
        if (!dos_try_result_) return dos_try_result_.error(); \
        std::move(*dos_try_result_);                          \
    })
