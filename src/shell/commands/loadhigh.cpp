// LOADHIGH: the region survey, the argument list, the blocks held while the program loads.
#include "shell/commands/loadhigh.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "shell/core/context_store.hpp"
#include "shell/core/external_programs.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dialogue/program_search.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// Statuses of the steps; a completed run gives the program's exit code instead.
constexpr int STATUS_REPORTED = -2;
// These numbers share one range with the DOS errors that exec_program_file returns, and both go
// through report_loadhigh_error. A load that DOS refuses with 8 therefore gets the same message as
// a failure of LOADHIGH's own with 8.
constexpr int STATUS_NOT_FOUND = 2;
constexpr int STATUS_BAD_CHAIN = 7;
constexpr int STATUS_NO_MEMORY = 8;
constexpr int STATUS_SYNTAX = 87;

constexpr uint16_t MCB_OWNER_DOS = 8;

// A DOS memory control block: one paragraph in front of the memory it describes. Type 'M' means
// that another block follows, 'Z' marks the last, and owner 0 means free. The size is in
// paragraphs without the header, so the next block lies at segment + size + 1.
struct Mcb {
    uint8_t type;
    uint16_t owner;
    uint16_t size;
    bool system_gap;  // owned by DOS and named "SC"
    bool umb_header;  // named "UMB     "
};

Mcb read_mcb(Shell& shell, uint16_t segment) {
    MemoryControlBlock b = read_memory_control_block(shell, segment);
    return {b.type, b.owner, b.size, b.owner == MCB_OWNER_DOS && b.name[0] == 'S' && b.name[1] == 'C',
            std::string_view(b.name, 8) == "UMB     "};
}

bool is_mcb_type(uint8_t type) { return type == 'M' || type == 'Z'; }

// What the steps of one LOADHIGH pass to each other. The table must be filled before the arguments
// are parsed, because the /L list is checked against it and changes its regions.
struct LoadHigh {
    RegionTable table;
    // Segments of the blocks that are held while the program loads and runs. loadhigh_command
    // frees them on every path, even when reserving stopped halfway.
    std::vector<uint16_t> reserved;
    bool shrink_to_minimum = false;
    bool high_first = true;
    std::optional<std::string> region_list;
    std::string program_word;
    std::string arguments;
};

// Reads a decimal number with an optional minus sign; false when there are no digits.
bool read_number(const char*& p, long& value) {
    bool negative = *p == '-';
    const char* q = negative ? p + 1 : p;
    if (*q < '0' || *q > '9') return false;
    long n = 0;
    while (*q >= '0' && *q <= '9') {
        if (n < 0x10000000) n = n * 10 + (*q - '0');
        ++q;
    }
    value = negative ? -n : n;
    // The caller's pointer moves only on success; after a failure it still stands at the text that
    // was not a number.
    p = q;
    return true;
}

// Reads the value of /L, region[,size] items parted by ';'. For "1,2048;2" region 1 gets a minimum
// of (2048 + 15) / 16 = 128 paragraphs and region 2 gets 0xFFFF, which stands for no minimum.
int parse_region_list(Shell& shell, LoadHigh& lh) {
    std::vector<MemoryRegion>& regions = lh.table.regions;
    // Starts at 1: region 0, conventional memory, stays enabled even when the list does not name
    // it.
    for (size_t i = 1; i < regions.size(); ++i) regions[i].enabled = false;
    const char* p = lh.region_list->c_str();
    bool first = true;
    for (;;) {
        long region = 0;
        if (!read_number(p, region)) return STATUS_SYNTAX;
        uint16_t min = 0xFFFF;
        if (*p == ',') {
            ++p;
            long size = 0;
            if (!read_number(p, size)) return STATUS_SYNTAX;
            if (size != -1) {
                // The upper limit keeps the result within 16 bits: (0xFFFF0 + 15) / 16 is 0xFFFF.
                // A size of -1 does not get here and counts as no size given.
                if (size < 0 || size > 0xFFFF0) return STATUS_SYNTAX;
                min = uint16_t((size + 15) / 16);
            }
        }
        // An unknown region gets a message, but the rest of the list is still read and the program
        // can still be loaded.
        if (region < 0 || size_t(region) >= regions.size()) {
            print_message(shell, MSG_LH_NO_REGION, int(std::clamp<long>(region, -32768, 32767)));
        } else {
            if (first && region == 0) lh.high_first = false;
            regions[size_t(region)].min_size = min;
            regions[size_t(region)].enabled = true;
        }
        first = false;
        if (*p != ';') break;
        ++p;
    }
    return *p == 0 ? 0 : STATUS_SYNTAX;
}

// /L:regions and /S.
constexpr OptionRow<LoadHigh> LOADHIGH_OPTIONS[] = {
    {"L", &LoadHigh::region_list},
    {"S", &LoadHigh::shrink_to_minimum},
};

int parse_loadhigh_args(Shell& shell, LoadHigh& lh, std::string_view arguments) {
    std::string text(arguments);
    const char* p = text.c_str();
    OptionStatus status = scan_leading_options(shell, p, option_table_handler(LOADHIGH_OPTIONS, lh));
    if (status != OptionStatus::Ok) return STATUS_REPORTED;
    if (lh.region_list) {
        if (int s = parse_region_list(shell, lh); s != 0) return s;
    }
    if (*p == 0 || (lh.shrink_to_minimum && !lh.region_list)) return STATUS_SYNTAX;
    const char* end = skip_word(p);
    lh.program_word = unquote_copy(p, end);
    lh.arguments = skip_delimiters(end);
    return 0;
}

// Holds every free block the program must not get; gives back the chosen ones.
int reserve_regions(Shell& shell, LoadHigh& lh) {
    // A link DOS refuses means there is no upper memory: the regions are conventional.
    static_cast<void>(dos::set_umb_link(shell, true));
    if (auto s = dos::set_strategy(shell, ALLOC_FIRST_FIT); !s) return int(s.error());
    std::vector<uint16_t> free_list;
    // A request that cannot succeed makes DOS join neighbouring free blocks (and should it
    // succeed after all, the block goes back).
    if (auto all = dos::allocate(shell, 0xFFFF)) dos_free_block(shell, *all);
    int status = 0;
    for (const MemoryRegion& region : lh.table.regions) {
        size_t mark = lh.reserved.size();
        bool placed = false;
        uint16_t m = region.start;
        for (int steps = 0; status == 0 && steps < 0x10000 && m < region.end; ++steps) {
            Mcb b = read_mcb(shell, m);
            // The last block of the chain counts as much as any other.
            if (b.type != 'M' && b.type != 'Z') break;
            uint16_t next = uint16_t(m + b.size + 1);
            if (b.owner == 0 && b.size != 0) {
                uint16_t block = dos_alloc_block(shell, b.size, ALLOC_KEEP_STRATEGY);
                if (block != uint16_t(m + 1)) {
                    if (block != 0) dos_free_block(shell, block);
                    status = STATUS_BAD_CHAIN;
                    break;
                }
                bool reserve;
                if (!region.enabled)
                    reserve = true;
                else if (region.min_size == 0xFFFF)
                    reserve = false;
                else if (placed)
                    reserve = lh.shrink_to_minimum;
                else
                    reserve = b.size < region.min_size;
                if (reserve) {
                    if (lh.reserved.size() >= MAX_RESERVED_BLOCKS) {
                        dos_free_block(shell, block);
                        status = STATUS_NO_MEMORY;
                        break;
                    }
                    lh.reserved.push_back(block);
                } else {
                    free_list.push_back(block);
                    if (lh.shrink_to_minimum) {
                        dos_resize_block(shell, block, region.min_size);
                    } else {
                        free_list.insert(free_list.end(), lh.reserved.begin() + long(mark),
                                         lh.reserved.end());
                        lh.reserved.resize(mark);
                    }
                    placed = true;
                }
            }
            if (b.type == 'Z') break;
            m = next;
        }
        if (status != 0) break;
    }
    for (uint16_t block : free_list) dos_free_block(shell, block);
    // Without upper memory DOS refuses the upper-first strategy; first fit is all there is.
    if (status == 0 && !(lh.high_first && dos::set_strategy(shell, ALLOC_UPPER_FIRST))) {
        if (auto s = dos::set_strategy(shell, ALLOC_FIRST_FIT); !s) status = int(s.error());
    }
    return status;
}

void report_loadhigh_error(Shell& shell, int status) {
    switch (status) {
        case STATUS_REPORTED: return;
        case STATUS_NOT_FOUND: error_message(shell, MSG_NO_MATCHING_FILE); return;
        case STATUS_BAD_CHAIN: error_message(shell, MSG_LH_CHAIN_DESTROYED); return;
        case STATUS_NO_MEMORY: error_message(shell, MSG_OUT_OF_MEMORY); return;
        case STATUS_SYNTAX: error_message(shell, MSG_SYNTAX_ERROR); return;
        default: error_message(shell, MSG_LH_DOS_ERROR, status); return;
    }
}

}  // namespace

RegionTable build_region_table(Shell& shell) {
    RegionTable t;
    auto add = [&t](uint16_t start, uint16_t end) {
        if (t.regions.size() < MAX_REGIONS) t.regions.push_back({start, end, 0xFFFF, true});
    };
    uint16_t first = first_memory_block(shell);
    // Without upper memory DOS refuses the unlink, and the chain ends in conventional
    // memory as it is.
    static_cast<void>(dos::set_umb_link(shell, false));
    uint16_t m = first;
    Mcb b = read_mcb(shell, m);
    for (int steps = 0; b.type == 'M' && steps < 0x10000; ++steps) {
        m = uint16_t(m + b.size + 1);
        b = read_mcb(shell, m);
    }
    if (b.type != 'Z') {
        t.status = STATUS_BAD_CHAIN;
        return t;
    }
    add(first, b.system_gap ? uint16_t(m - 1) : uint16_t(m + b.size));
    if (!dos::set_umb_link(shell, true)) return t;  // no upper memory: region 0 is all
    b = read_mcb(shell, m);
    if (b.type == 'Z') return t;

    std::optional<uint16_t> open;
    uint32_t at = uint32_t(m) + b.size + 1;
    for (int steps = 0; steps < 0x10000 && at < 0xFFFF; ++steps) {
        uint16_t seg = uint16_t(at);
        Mcb cur = read_mcb(shell, seg);
        if (!is_mcb_type(cur.type)) {
            t.status = STATUS_BAD_CHAIN;
            return t;
        }
        if (cur.system_gap) {
            if (open) add(*open, uint16_t(seg - 1));
            open.reset();
        } else {
            Mcb header = read_mcb(shell, uint16_t(seg - 1));
            if (is_mcb_type(header.type) && header.umb_header) {
                uint16_t last = uint16_t(header.owner + header.size - 1 - (header.type == 'M' ? 1 : 0));
                add(header.owner, last);
                if (header.type != 'M') return t;
                at = uint32_t(seg - 1) + header.size;
                continue;
            }
            if (!open) open = seg;
        }
        if (cur.type == 'Z') {
            if (open) add(*open, uint16_t(seg + cur.size));
            return t;
        }
        at += uint32_t(cur.size) + 1;
    }
    t.status = STATUS_BAD_CHAIN;
    return t;
}

uint16_t loadhigh_command(Shell& shell, std::string_view arguments) {
    auto link = dos::get_umb_link(shell);
    auto strategy = dos::get_strategy(shell);
    LoadHigh lh;
    int status = 0;

    // A shell in upper memory or in the first 128 KB is swapped out and back once, to the
    // top of conventional memory, where it is out of the way of the program.
    uint16_t code_segment = uint16_t(shell.swap.image_segment + (shell.resident.segment - shell.psp));
    // Without the last-fit strategy the swap would not move it there: it stays put.
    if ((code_segment >= 0xA000 || code_segment < 0x2000) && dos::set_strategy(shell, ALLOC_LAST_FIT))
        exec_program(shell, ";=/", "", 0);
    lh.table = build_region_table(shell);
    status = lh.table.status;
    if (status == 0) status = parse_loadhigh_args(shell, lh, arguments);
    std::optional<std::string> path;
    if (status == 0) {
        path = find_executable(shell, lh.program_word);
        if (!path) status = STATUS_NOT_FOUND;
    }
    if (status == 0) {
        // Only COM and EXE files are loaded; anything else found by the name is not run.
        std::string_view name = std::string_view(*path).substr(file_name_part(*path));
        size_t dot = name.rfind('.');
        std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
        if (!equal_ignoring_case(extension, ".com") && !equal_ignoring_case(extension, ".exe")) {
            error_message(shell, MSG_COMMAND_NOT_FOUND, lh.program_word);
            status = STATUS_REPORTED;
        } else if (lh.arguments.size() > MAX_PROGRAM_TAIL) {
            error_message(shell, MSG_LINE_TOO_LONG);
            status = STATUS_REPORTED;
        }
    }
    // The context segment leaves its block and the environment shrinks before the survey
    // (exec_program would do both only after it), so that the program cannot be given the
    // room they free in a region it may not use either.
    KeptEnvironment environment;
    if (status == 0) {
        save_context_segment(shell);
        environment = keep_environment(shell);
        status = reserve_regions(shell, lh);
    }
    // A program that ran ends the command with its exit code and no message; only a load
    // that DOS refused is reported, with its error.
    bool ran = false;
    if (status == 0) {
        status = exec_program_file(shell, *path, lh.arguments, 0, EnvironmentKept::Yes);
        ran = status == 0;
        if (ran) status = exec_result(shell, 0);
    }
    // The environment grows back once the reserved blocks are free again.
    for (uint16_t block : lh.reserved) dos_free_block(shell, block);
    take_back_environment(shell, environment);
    restore_context_segment(shell);
    // The link and strategy go back as they were. DOS refuses the link only without upper
    // memory, where there is nothing to put back; a refused strategy is reported as a DOS
    // error unless the command has already failed.
    if (link) static_cast<void>(dos::set_umb_link(shell, *link));
    if (auto s = dos::set_strategy(shell, strategy ? *strategy : ALLOC_FIRST_FIT); !s && status == 0) {
        status = int(s.error());
        ran = false;
    }
    if (status != 0 && !ran) report_loadhigh_error(shell, status);
    return uint16_t(status);
}

}  // namespace zorvane::shell
