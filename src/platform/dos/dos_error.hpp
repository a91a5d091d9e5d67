// DOS error codes as the kernel returns them in AX with the carry flag set.
#pragma once

#include <cstdint>

namespace zorvane {

// A dropped error is a warning (an error in our builds), as a dropped DosResult is. The
// formatter cannot lay out an attribute here and is kept off the line.
// clang-format off
enum class [[nodiscard]] DosError : uint16_t {
    // clang-format on
    None = 0,
    InvalidFunction = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    ArenaTrashed = 7,
    InsufficientMemory = 8,
    InvalidBlock = 9,
    BadEnvironment = 10,
    BadFormat = 11,
    InvalidAccess = 12,
    InvalidData = 13,
    InvalidDrive = 15,
    CurrentDirectory = 16,
    NotSameDevice = 17,
    NoMoreFiles = 18,
    WriteProtect = 19,
    NotReady = 21,
    WriteFault = 29,
    ReadFault = 30,
    GeneralFailure = 31,
    SharingViolation = 32,
    FileExists = 80,
    CannotMake = 82,
    FailOnCriticalError = 83,
};

}  // namespace zorvane
