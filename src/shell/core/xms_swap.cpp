// The extended-memory swap of the transient shell.
#include "shell/core/xms_swap.hpp"

#include "resident/resident_layout.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/dos/multiplex_calls.hpp"

namespace zorvane::shell {

namespace {

// Sets up one XMS block that can hold a copy of the message catalogue followed by the shell's
// memory image, and runs programs through the resident stub that uses it. xms_swap_init must come
// first: it writes the move request, handle and driver entry into the resident swap area, from
// which the later calls read them back. Each swapped run may leave the image at another segment,
// so the host-side addresses are shifted before control returns to the caller.
uint16_t block_paragraphs(Shell& shell, uint16_t segment) {
    // DOS keeps a block's control block in the paragraph just before it, so segment must be the
    // block's first one.
    return read_memory_control_block(shell, uint16_t(segment - 1)).size;
}

uint16_t xms_handle(Shell& shell) {
    return shell.memory().read16(shell.resident.swap(resident::MOVE_DESTINATION_HANDLE));
}

GuestAddress xms_entry(Shell& shell) {
    return far_pointer_address(shell.memory().read32(shell.resident.swap(resident::XMS_ENTRY)));
}

// The shell's guest-side data, and the stack its calls run on, are at `delta` paragraphs
// from where they were.
void follow_image(Shell& shell, uint16_t delta, GuestAddress stack) {
    // The sums wrap at 16 bits, so a move downwards works too: from 3000h to 2000h delta is F000h,
    // and 3000h + F000h gives 2000h.
    shell.swap.image_segment = uint16_t(shell.swap.image_segment + delta);
    shell.scratch.segment = uint16_t(shell.scratch.segment + delta);
    // A zero segment is left alone, since adding delta would make it look like a set address.
    if (shell.memory_checks.guarded_area.segment != 0)
        shell.memory_checks.guarded_area.segment = uint16_t(shell.memory_checks.guarded_area.segment + delta);
    if (shell.context.save_area.segment != 0)
        shell.context.save_area.segment = uint16_t(shell.context.save_area.segment + delta);
    shell.port.set_guest_stack(stack);
}

}  // namespace

void xms_swap_init(Shell& shell) {
    if (shell.swap.xms_state != XmsState::NotSetUp) return;
    // The failure state is set first, so that each early return below leaves swapping unavailable
    // and a second call does nothing.
    shell.session.swap_mode = SwapMode::Unavailable;
    shell.swap.xms_state = XmsState::Failed;
    shell.swap.image_segment = shell.psp;
    if (shell.resident.enter_swap_stub == 0 || shell.resident.swap_call == 0) return;

    // The catalogue is loaded before the allocation because its size counts towards the block.
    uint16_t catalogue = load_catalogue(shell);
    uint16_t catalogue_paragraphs = catalogue != 0 ? block_paragraphs(shell, catalogue) : 0;
    auto entry = xms::driver_entry(shell);
    if (!entry || (entry->segment == 0 && entry->offset == 0)) return;

    GuestMemory& m = shell.memory();
    // The block keeps everything up to the end of the resident part, rounded up to a
    // paragraph; only a permanent shell (fixed by now) keeps the text it halts with.
    uint16_t end =
        may_exit(shell) == MayExit::No ? shell.resident.permanent_resident_end : shell.resident.resident_end;
    uint16_t resident_paragraphs = uint16_t((shell.resident.segment - shell.psp) + (uint32_t(end) + 15) / 16);
    uint16_t image_paragraphs = block_paragraphs(shell, shell.psp);
    m.write16(shell.resident.swap(resident::RESIDENT_PARAGRAPHS), resident_paragraphs);
    m.write16(shell.resident.swap(resident::IMAGE_PARAGRAPHS), image_paragraphs);
    // 64 paragraphs make 1 KiB, and the added 1 covers the remainder: 1500 paragraphs give 23 + 1
    // = 24 KiB.
    uint16_t kib = uint16_t((uint32_t(image_paragraphs) + catalogue_paragraphs) / 64 + 1);
    auto handle = xms::allocate(shell, *entry, kib);
    if (!handle) return;

    m.write32(shell.resident.swap(resident::MOVE_LENGTH), uint32_t(image_paragraphs) * 16);
    // Handle 0 means conventional memory, for which XMS takes the offset as a segment:offset
    // pointer.
    m.write16(shell.resident.swap(resident::MOVE_SOURCE_HANDLE), 0);
    m.write32(shell.resident.swap(resident::MOVE_SOURCE_OFFSET),
              far_pointer_value(GuestAddress{shell.psp, 0}));
    m.write16(shell.resident.swap(resident::MOVE_DESTINATION_HANDLE), *handle);
    // The image goes behind the catalogue copy, which keeps offset 0, where the catalogue loader
    // expects it.
    m.write32(shell.resident.swap(resident::MOVE_DESTINATION_OFFSET), uint32_t(catalogue_paragraphs) * 16);
    m.write32(shell.resident.swap(resident::XMS_ENTRY), far_pointer_value(*entry));
    shell.session.swap_mode = SwapMode::Off;
    shell.options.default_swap_mode = true;
    shell.swap.xms_state = XmsState::Ready;

    if (catalogue_paragraphs != 0) {
        xms::Move copy;
        copy.length = uint32_t(catalogue_paragraphs) * 16;
        copy.source_offset = far_pointer_value(GuestAddress{catalogue, 0});
        copy.destination_handle = *handle;
        // The copy is announced only once it has succeeded; otherwise swapping stays ready and the
        // catalogue is reloaded from the resources.
        if (xms::move(shell, *entry, copy)) {
            shell.catalogue.catalogue_copy_paragraphs = catalogue_paragraphs;
            shell.catalogue.xms_entry = *entry;
            shell.catalogue.xms_handle = *handle;
            shell.options.keep_messages = false;
        }
    }
}

bool swap_ready(const Shell& shell) { return shell.swap.xms_state == XmsState::Ready; }

void set_swap_mode(Shell& shell, SwapMode mode) {
    if (shell.session.swap_mode != SwapMode::Unavailable) shell.session.swap_mode = mode;
}

uint16_t run_swapped(Shell& shell) {
    GuestMemory& m = shell.memory();
    uint16_t before = shell.swap.image_segment;
    Registers regs;
    regs.dx = shell.resident.segment;
    regs.bx = shell.resident.enter_swap_stub;
    // The stub is called in the image's present place: with the PSP at 1000h, the resident segment
    // at 1010h and the image now at 2000h, this gives 2010h.
    uint16_t code_segment = uint16_t(before + (shell.resident.segment - shell.psp));
    shell.port.call_far(GuestAddress{code_segment, shell.resident.swap_call}, regs);
    uint16_t after = m.read16(shell.resident.swap(resident::MOVE_SOURCE_SEGMENT));
    follow_image(shell, uint16_t(after - before), GuestAddress{regs.ss, regs.sp});
    return regs.ax;
}

void xms_release(Shell& shell) {
    if (!swap_ready(shell)) return;
    uint16_t handle = xms_handle(shell);
    if (handle == 0) return;
    xms::free(shell, xms_entry(shell), handle);
    // The zero handle makes a second release return early instead of freeing the block twice.
    shell.memory().write16(shell.resident.swap(resident::MOVE_DESTINATION_HANDLE), 0);
    // Without this, the next catalogue load would try to read from the freed block.
    shell.catalogue.catalogue_copy_paragraphs = 0;
}

}  // namespace zorvane::shell
