// The extended error of INT 21h 59h: the last error a call reported, with the class,
// suggested action and locus DOS gives it.
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane {

namespace {

struct ErrorKind {
    uint8_t error_class;
    uint8_t action;
    uint8_t locus;
};

// Classes: 1 out of resource, 3 authorisation, 4 internal, 5 hardware, 7 application,
// 8 not found, 9 bad format, 10 locked, 11 media, 12 already exists, 13 unknown.
// Actions: 2 retry after a delay, 3 ask the user, 4 abort after cleaning up, 5 abort at
// once, 7 retry after the user intervenes. Loci: 1 unknown, 2 block device, 4 serial
// device, 5 memory.
ErrorKind kind_of(DosError e) {
    switch (e) {
        case DosError::None: return {0, 0, 0};
        case DosError::InvalidFunction: return {7, 4, 1};
        case DosError::FileNotFound:
        case DosError::PathNotFound:
        case DosError::NoMoreFiles: return {8, 3, 2};
        case DosError::TooManyOpenFiles: return {1, 4, 1};
        case DosError::AccessDenied: return {3, 3, 2};
        case DosError::InvalidHandle: return {7, 4, 1};
        case DosError::ArenaTrashed: return {7, 5, 5};
        case DosError::InsufficientMemory: return {1, 4, 5};
        case DosError::InvalidBlock: return {7, 4, 5};
        case DosError::BadEnvironment:
        case DosError::BadFormat: return {9, 3, 1};
        case DosError::InvalidAccess:
        case DosError::InvalidData: return {7, 4, 1};
        case DosError::InvalidDrive: return {8, 3, 2};
        case DosError::CurrentDirectory: return {3, 3, 2};
        case DosError::NotSameDevice: return {13, 3, 2};
        case DosError::WriteProtect: return {11, 7, 2};
        case DosError::NotReady: return {5, 7, 2};
        case DosError::WriteFault:
        case DosError::ReadFault:
        case DosError::GeneralFailure: return {5, 4, 1};
        case DosError::SharingViolation: return {10, 2, 2};
        case DosError::FileExists: return {12, 3, 2};
        case DosError::CannotMake: return {1, 4, 2};
        case DosError::FailOnCriticalError: return {13, 4, 1};
    }
    return {13, 4, 1};
}

}  // namespace

void DosKernel::record_error(DosError e) {
    using namespace kernel_data;
    ErrorKind k = kind_of(e);
    memory_.write16(at(EXTENDED_ERROR), uint16_t(e));
    memory_.write8(at(ERROR_CLASS), k.error_class);
    memory_.write8(at(ERROR_ACTION), k.action);
    memory_.write8(at(ERROR_LOCUS), k.locus);
}

DosError DosKernel::int21_extended_error(Registers& r) {  // AH=59h
    using namespace kernel_data;
    r.ax = memory_.read16(at(EXTENDED_ERROR));
    r.set_bh(memory_.read8(at(ERROR_CLASS)));
    r.set_bl(memory_.read8(at(ERROR_ACTION)));
    r.set_ch(memory_.read8(at(ERROR_LOCUS)));
    return DosError::None;
}

}  // namespace zorvane
