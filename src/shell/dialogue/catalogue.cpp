// Loading the message catalogue and showing messages.
#include "shell/dialogue/catalogue.hpp"

#include <cstring>
#include <new>
#include <vector>

#include "shell/dialogue/resources.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/dos/multiplex_calls.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Restores the catalogue from its copy at offset 0 of the swap's XMS block.
CatalogueLoad restore_catalogue_copy(DialogueContext& shell) {
    CatalogueState& c = shell.catalogue;
    uint16_t segment = dos_alloc_block(shell, c.catalogue_copy_paragraphs, CATALOGUE_ALLOC_MODE);
    if (segment == 0) return CatalogueLoad::NoMemory;
    xms::Move request;
    request.length = uint32_t(c.catalogue_copy_paragraphs) * 16;
    request.source_handle = c.xms_handle;
    request.source_offset = 0;
    request.destination_handle = 0;  // conventional memory
    request.destination_offset = far_pointer_value(GuestAddress{segment, 0});
    bool moved = xms::move(shell, c.xms_entry, request);
    if (!moved) {
        dos_free_block(shell, segment);
        // NotFound, not ReadError, makes load_catalogue go on to the resources. NoMemory above
        // does not, as that path needs a DOS block as well.
        return CatalogueLoad::NotFound;
    }
    uint32_t bytes = uint32_t(c.catalogue_copy_paragraphs) * 16;
    c.catalogue_segment = segment;
    // The copy is measured in whole paragraphs, so this can exceed the original byte count by up
    // to 15. The limit matters for 4096 paragraphs: 65536 would become 0 in 16 bits.
    // catalogue_count is not set here; it still holds the value from the load that read the
    // resource.
    c.catalogue_bytes = uint16_t(std::min<uint32_t>(bytes, 0xFFFF));
    return CatalogueLoad::Loaded;
}

// The reader of catalogue resources; sets status and returns non-zero when loaded.
int read_catalogue_resource(DialogueContext& shell, const ResourceTrailer& resource, ResourceStream& stream,
                            CatalogueLoad& status) {
    // The upper limit keeps all later offsets and byte counts within 16 bits, and the lower one
    // ensures that subtracting the header size cannot wrap.
    if (resource.size >= 0x10000 || resource.size < CATALOGUE_HEADER_SIZE) {
        status = CatalogueLoad::SizeOutOfRange;
        return 0;
    }
    uint8_t head[CATALOGUE_HEADER_SIZE];
    size_t got = stream.read(std::span(head, CATALOGUE_SIGNATURE_SIZE));
    if (got != CATALOGUE_SIGNATURE_SIZE ||
        std::memcmp(head, CATALOGUE_SIGNATURE, CATALOGUE_SIGNATURE_SIZE) != 0) {
        // A short read without a stream error counts as a wrong signature; only a reported error
        // gives ReadError.
        status = got == CATALOGUE_SIGNATURE_SIZE || !stream.error ? CatalogueLoad::SignatureDiffers
                                                                  : CatalogueLoad::ReadError;
        return 0;
    }
    stream.position += 4;  // not interpreted
    // The counts are stored after a gap of four bytes, so that indexes into head equal offsets in
    // the header.
    size_t counts = stream.read(std::span(head + CATALOGUE_SIGNATURE_SIZE + 4, 4));
    if (stream.error || counts != 4) {
        status = CatalogueLoad::ReadError;
        return 0;
    }
    // Both counts are little-endian words: n index entries of 4 bytes each, then t bytes of text.
    // With n = 300 and t = 9000 the block needs 1200 + 9000 = 10200 bytes.
    uint32_t n = uint32_t(head[22] | head[23] << 8);
    uint32_t t = uint32_t(head[24] | head[25] << 8);
    uint32_t bytes = 4 * n + t;
    // The index and the texts must lie within the resource after its 26-byte header, so
    // that no byte of the trailer or of what follows is taken for text. An empty catalogue
    // has nothing to load; it counts as damaged rather than as lack of memory for a block
    // of no size.
    if (resource.size - CATALOGUE_HEADER_SIZE < bytes || bytes == 0) {
        status = CatalogueLoad::SizeOutOfRange;
        return 0;
    }
    uint16_t segment = dos_alloc_block(shell, bytes_to_paragraphs(bytes), CATALOGUE_ALLOC_MODE);
    if (segment == 0) {
        status = CatalogueLoad::NoMemory;
        return 0;
    }
    if (read_into_far(0, segment, uint16_t(bytes), stream) != bytes) {
        dos_free_block(shell, segment);
        status = CatalogueLoad::ReadError;
        return 0;
    }
    // Rebase the index to the block's start. An entry whose text would reach beyond the
    // text area is emptied, so that no fetch reads outside the catalogue's texts.
    GuestMemory& m = shell.memory();
    for (uint32_t i = 0; i < n; ++i) {
        GuestAddress entry{segment, uint16_t(4 * i)};
        uint32_t offset = m.read16(entry);
        uint32_t length = m.read16(entry.plus(2));
        // The sum is taken in 32 bits, so a large offset and length cannot wrap round and pass. An
        // emptied entry has length 0, for which fetch_message gives the numbered text.
        if (offset + length > t) {
            m.write16(entry, 0);
            m.write16(entry.plus(2), 0);
            continue;
        }
        // Offsets counted from the start of the texts now count from the start of the block: with
        // 300 entries, 50 becomes 1250.
        m.write16(entry, uint16_t(offset + 4 * n));
    }
    // The state is set only when the block is complete, so a failed load leaves no segment behind
    // for others to use.
    shell.catalogue.catalogue_segment = segment;
    shell.catalogue.catalogue_count = uint16_t(n);
    shell.catalogue.catalogue_bytes = uint16_t(bytes);
    status = CatalogueLoad::Loaded;
    return 1;
}

}  // namespace

// Returns the loaded block's segment, loading it if necessary, or 0 on failure. The XMS copy is
// tried before the resources.
uint16_t load_catalogue(DialogueContext& shell) {
    CatalogueState& c = shell.catalogue;
    if (c.catalogue_segment != 0) return c.catalogue_segment;
    if (c.catalogue_loading) return 0;
    c.catalogue_loading = true;

    CatalogueLoad status = CatalogueLoad::NotFound;
    if (c.catalogue_copy_paragraphs != 0) status = restore_catalogue_copy(shell);
    // NotFound is also the starting value, so this runs both without a copy and after a failed
    // move from it.
    if (status == CatalogueLoad::NotFound) {
        walk_own_resources(shell, RESOURCE_ID_CATALOGUE, [&](const ResourceTrailer& r, ResourceStream& s) {
            return read_catalogue_resource(shell, r, s, status);
        });
    }

    // The memory notice appears at each failed attempt, because a later one may succeed; the other
    // notice is shown once.
    if (status == CatalogueLoad::NoMemory) {
        write_text(shell, STDOUT_HANDLE, "[Out of memory loading STRINGS.]\n");
    } else if (status != CatalogueLoad::Loaded && !c.catalogue_failure_shown) {
        c.catalogue_failure_shown = true;
        write_text(shell, STDOUT_HANDLE, "\n\a[Could not load STRINGS resource.]\n");
    }
    c.catalogue_loading = false;
    return c.catalogue_segment;
}

// Frees the DOS block but keeps catalogue_count and the XMS copy's details, which the next load
// needs to restore the catalogue. Segments obtained earlier from load_catalogue are invalid
// afterwards.
void release_catalogue(DialogueContext& shell) {
    if (shell.catalogue.catalogue_segment != 0) dos_free_block(shell, shell.catalogue.catalogue_segment);
    shell.catalogue.catalogue_segment = 0;
    shell.catalogue.catalogue_bytes = 0;
}

std::optional<FetchedMessage> fetch_message(DialogueContext& shell, uint16_t number) {
    uint16_t segment = load_catalogue(shell);
    const CatalogueState& c = shell.catalogue;
    bool out_of_memory = false;
    // Loading may have failed or the number may be past the index; both lead to the fallback text
    // below.
    if (segment != 0 && number < c.catalogue_count) {
        GuestMemory& m = shell.memory();
        GuestAddress entry{segment, uint16_t(4 * number)};
        uint32_t offset = m.read16(entry);
        uint32_t length = m.read16(entry.plus(2));
        if (length != 0 && offset + length <= c.catalogue_bytes) {
            try {
                std::string text(length, '\0');
                m.copy_from_guest(GuestAddress{segment, uint16_t(offset)},
                                  std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()));
                // One terminating zero is dropped if the stored length includes it.
                if (!text.empty() && text.back() == '\0') text.pop_back();
                return FetchedMessage{std::move(text), true};
            } catch (const std::bad_alloc&) {
                out_of_memory = true;
            }
        }
    }
    // After a failed allocation the fallback is not tried, as it needs a string too. The
    // out-of-memory message itself never becomes a numbered text; the fixed line below stands in
    // for it.
    if (!out_of_memory && number != MSG_OUT_OF_MEMORY) {
        try {
            // The false flag lets callers such as split_choice_message reject this text instead of
            // reading it as catalogue data.
            return FetchedMessage{"String #" + std::to_string(number) + "\n", false};
        } catch (const std::bad_alloc&) {
        }
    }
    write_text(shell, STDOUT_HANDLE, "Out of memory!\n");
    return std::nullopt;
}

void show_message(DialogueContext& shell, uint16_t handle, uint16_t number, std::span<const FormatArg> args) {
    auto message = fetch_message(shell, number);
    // Nothing more to show: fetch_message has already written its own notice.
    if (!message) return;
    write_text(shell, handle, format_message(message->text, args, guest_far_strings(shell.memory())));
}

}  // namespace zorvane::shell
