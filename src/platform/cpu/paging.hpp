// The 386's two-level paging as a pure walk, apart from any decoder: a linear address goes
// through the page directory CR3 names and a page table to a physical address, setting the
// accessed bits of both entries and the dirty bit of the page's entry as the CPU does, or
// comes back as the page fault it raises (#PF, its error code, and the address for CR2).
#pragma once

#include <cstdint>
#include <variant>

#include "platform/cpu/descriptors.hpp"

namespace zorvane::x86 {

// Page directory and page table entry bits.
namespace page_entry {
inline constexpr uint32_t PRESENT = 0x001;
inline constexpr uint32_t WRITABLE = 0x002;
inline constexpr uint32_t USER = 0x004;
inline constexpr uint32_t ACCESSED = 0x020;
inline constexpr uint32_t DIRTY = 0x040;  // page table entries only
inline constexpr uint32_t FRAME = 0xFFFFF000;
}  // namespace page_entry

// The #PF error code: bit 0 set when the page was present (a protection fault), bit 1
// for a write, bit 2 for an access from privilege level 3.
namespace page_fault_code {
inline constexpr uint32_t PROTECTION = 0x1;
inline constexpr uint32_t WRITE = 0x2;
inline constexpr uint32_t USER = 0x4;
}  // namespace page_fault_code

enum class Access : uint8_t { Read, Write, Execute };
enum class Privilege : uint8_t { Supervisor, User };  // CPL 0-2, CPL 3
// CR0.WP (486): whether supervisor writes obey read-only pages too.
enum class WriteProtect : uint8_t { Off, On };

// Where page directories and tables are read and written: physical memory.
class PhysicalBus {
public:
    virtual uint32_t read32(uint32_t physical) = 0;
    virtual void write32(uint32_t physical, uint32_t value) = 0;

protected:
    ~PhysicalBus() = default;
};

struct PageFault {
    Exception fault;  // vector PAGE_FAULT and its error code
    uint32_t cr2;     // the linear address that faulted
    bool operator==(const PageFault&) const = default;
};

// Translates a linear address with paging on: the physical address, or the page fault.
// An access is allowed when both entries are present and, for a user access, both allow
// user access and (for a write) both are writable; a supervisor write to a read-only page
// faults only with write protection on.
std::variant<uint32_t, PageFault> translate(PhysicalBus& bus, uint32_t cr3, uint32_t linear, Access access,
                                            Privilege privilege, WriteProtect wp = WriteProtect::Off);

}  // namespace zorvane::x86
