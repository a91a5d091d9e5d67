// The two-level page walk of the 386.
#include "platform/cpu/paging.hpp"

namespace zorvane::x86 {

std::variant<uint32_t, PageFault> translate(PhysicalBus& bus, uint32_t cr3, uint32_t linear, Access access,
                                            Privilege privilege, WriteProtect wp) {
    namespace pe = page_entry;
    const bool write = access == Access::Write;
    const bool user = privilege == Privilege::User;
    uint32_t code = (write ? page_fault_code::WRITE : 0) | (user ? page_fault_code::USER : 0);
    auto fault = [&](uint32_t more) { return PageFault{{PAGE_FAULT, code | more}, linear}; };

    const uint32_t pde_at = (cr3 & pe::FRAME) + ((linear >> 22) << 2);
    uint32_t pde = bus.read32(pde_at);
    if ((pde & pe::PRESENT) == 0) return fault(0);
    const uint32_t pte_at = (pde & pe::FRAME) + (((linear >> 12) & 0x3FF) << 2);
    uint32_t pte = bus.read32(pte_at);
    if ((pte & pe::PRESENT) == 0) return fault(0);

    // The rights of the two levels combine: each must allow the access.
    const uint32_t rights = pde & pte;
    if (user && (rights & pe::USER) == 0) return fault(page_fault_code::PROTECTION);
    if (write && (rights & pe::WRITABLE) == 0 && (user || wp == WriteProtect::On))
        return fault(page_fault_code::PROTECTION);

    // The accessed bits, and the dirty bit on a write, as the CPU sets them; an entry is
    // written only when a bit changes.
    if ((pde & pe::ACCESSED) == 0) bus.write32(pde_at, pde | pe::ACCESSED);
    uint32_t new_pte = pte | pe::ACCESSED | (write ? pe::DIRTY : 0);
    if (new_pte != pte) bus.write32(pte_at, new_pte);
    return (pte & pe::FRAME) | (linear & 0xFFF);
}

}  // namespace zorvane::x86
