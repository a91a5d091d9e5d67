// MEM: the memory in use and free, read from where DOS keeps it: the memory control block
// chain in conventional and upper memory, and the XMS driver's free memory and handle
// table. MEM's own blocks count as free, as they are once it ends. /C lists the programs,
// /D every block, /F the free blocks, /M one program's blocks, /CLASSIC the older summary
// in bytes; /P waits after each screen.
#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/dos/layout/mcb.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/xms/xms_handle_table.hpp"
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/dos/multiplex_calls.hpp"
#include "shell/text/ascii.hpp"
#include "utilities/pager.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

// Takes one snapshot of memory and prints it in the form the switches choose. mem_main reads the
// command line, then survey_memory walks the memory control block chain and asks the XMS driver,
// filling a Survey with the blocks and their totals. The show_ functions only read that Survey and
// send lines to a Pager, so figures in one report come from the same walk. The program and detail
// reports end with the summary. Sizes below 1 MB are kept in bytes and XMS sizes in KiB, and the
// Pager must be finished before the exit code is settled, since a write error may appear only
// then.
constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

// Where upper memory begins: conventional memory ends at A000h.
constexpr uint16_t UPPER_MEMORY_START = 0xA000;
// The interrupt vectors and the BIOS data area below the first memory control block.
constexpr uint32_t VECTORS_BYTES = 0x400;
constexpr uint32_t BIOS_DATA_BYTES = 0x100;

constexpr std::string_view PAGE_PROMPT = "Press any key to continue . . .";

constexpr std::string_view USAGE =
    "Shows the memory in use and free: conventional, upper and extended (XMS).\n"
    "\n"
    "MEM [/CLASSIC | /C | /D | /F | /M name] [/P]\n"
    "\n"
    "  /CLASSIC  the summary in bytes\n"
    "  /C        the programs in conventional and upper memory\n"
    "  /D        every memory block, and the XMS blocks\n"
    "  /F        the free blocks of conventional and upper memory\n"
    "  /M name   the blocks of one program\n"
    "  /P        waits after each screen\n"
    "\n"
    "MEM's own memory is counted as free.\n";

// One run prints one of these; mem_main turns down a command line that asks for more.
enum class Report : uint8_t { Summary, Classic, Programs, Detail, Free, Module };

// One link of the chain as the reports need it. The segment kept is that of the control block, and
// the memory it governs starts one paragraph higher. MEM's own blocks are marked free yet keep
// their owner and name, so a report that wants truly unowned blocks must test owner and not free.
struct Block {
    uint16_t mcb = 0;
    uint16_t owner = 0;
    uint16_t paragraphs = 0;
    std::string owner_name;  // the owning program's name, "SYSTEM" for DOS, "" when free
    bool free = false;       // free, or MEM's own
    bool reserved = false;   // a system block over the gap between memory areas
    int region = 0;          // 0 conventional, 1 and up the upper-memory regions
    std::string type;        // for /D and /M

    // A block of 123 paragraphs takes 124 with its control block, which is 1,984 bytes. Where the
    // size a program could use is wanted, the code multiplies paragraphs by 16 instead.
    uint32_t bytes() const { return uint32_t(paragraphs + 1) * 16; }  // with its MCB
};

// The unit is the holder's choice: bytes for conventional and upper memory, KiB for XMS. The
// numbers are unsigned, so free must not exceed total or used() wraps round to a huge value.
struct Totals {
    uint32_t total = 0;
    uint32_t free = 0;
    uint32_t largest_free = 0;  // the largest block a program could get
    uint32_t used() const { return total - free; }
};

// Filled once by survey_memory and then passed by const reference. When chain_damaged is set the
// block list may be incomplete, and so may the totals made from it; mem_main stops there without
// printing a report.
struct Survey {
    std::vector<Block> blocks;
    Totals conventional;
    Totals upper;
    bool upper_present = false;
    bool xms_present = false;
    Totals xms;  // KiB
    struct XmsBlock {
        uint16_t handle;
        uint8_t locks;
        uint32_t size_kib;
    };
    std::vector<XmsBlock> xms_blocks;
    bool chain_damaged = false;
};

// A name that fills the whole field has no zero after it, so the loop ends at the field's size as
// well as at a zero. Trailing spaces are cut so that padded and zero-ended names compare alike.
std::string mcb_name(const shell::MemoryControlBlock& m) {
    std::string name;
    for (char c : m.name) {
        if (c == 0) break;
        name += c;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The name of the program that owns a block: the name in its PSP block's MCB.
std::string program_name(UtilityContext& u, uint16_t owner) {
    // DOS has no PSP whose control block could be read, so its owner value is answered first. For
    // a program the owner is its PSP segment, and the control block lies one paragraph below:
    // owner 1234h is looked up at 1233h.
    if (owner == mcb::OWNER_DOS) return "SYSTEM";
    std::string name = mcb_name(shell::read_memory_control_block(u, uint16_t(owner - 1)));
    return name.empty() ? "(unnamed)" : name;
}

// Works in three steps: the walk records and classifies each block, a second pass adds up totals
// and joins free neighbours, and the XMS driver is asked last. The second pass needs the finished
// list because it keeps a pointer into the vector, which a later push_back could make invalid.
Survey survey_memory(UtilityContext& u) {
    Survey s;
    uint16_t first = shell::first_memory_block(u);
    int region = 0;
    bool after_reserved = false;
    int walked = shell::walk_memory_chain(u, first, [&](uint16_t mcb_segment) {
        shell::MemoryControlBlock m = shell::read_memory_control_block(u, mcb_segment);
        Block b;
        b.mcb = mcb_segment;
        b.owner = m.owner;
        b.paragraphs = m.size;
        std::string name = mcb_name(m);
        // Both tests are needed: a program that happens to be called SC owns its blocks through
        // its PSP, so it is not taken for a gap.
        b.reserved = m.owner == mcb::OWNER_DOS && name == "SC";
        uint16_t start = uint16_t(mcb_segment + 1);
        // The start of the memory decides, not the control block's own segment: a block whose
        // control block is at 9FFFh begins at A000h and counts as upper.
        if (start >= UPPER_MEMORY_START) {
            if (b.reserved) {
                // Regions are numbered as the walk meets them. The first ordinary upper block
                // opens region 1, and the first one after a reserved block opens the next. With a
                // gap, two blocks, a gap and one block, the numbers are 1, 1 and 2. Two gaps in a
                // row still raise the number by one, so no region is without a block.
                after_reserved = true;
            } else if (region == 0 || after_reserved) {
                ++region;
                after_reserved = false;
            }
            b.region = b.reserved ? 0 : region;
        }
        // MEM's blocks are recognised by its own PSP as owner. Only the free mark is changed; the
        // type below still comes from the real owner.
        b.free = m.owner == mcb::OWNER_FREE || m.owner == u.psp;
        // A free block's owner value is no PSP segment, so there is no control block to look up
        // and the name stays empty.
        if (m.owner != mcb::OWNER_FREE) b.owner_name = program_name(u, m.owner);
        // The order matters: the environment test reads the owner's PSP, so free blocks and those
        // of DOS must be sorted out before it. A block that is its owner's PSP is the program
        // itself, the one the PSP's environment field points to is the environment, and the rest
        // is data.
        if (m.owner == mcb::OWNER_FREE)
            b.type = "Free";
        else if (b.reserved)
            b.type = "Reserved";
        else if (m.owner == mcb::OWNER_DOS)
            b.type = "System";
        else if (m.owner == start)
            b.type = "Program";
        else if (u.memory().read16(GuestAddress{m.owner, psp::ENVIRONMENT}) == start)
            b.type = "Environment";
        else
            b.type = "Data";
        s.blocks.push_back(std::move(b));
        return 0;
    });
    s.chain_damaged = walked < 0;

    // The BIOS figure is used because the chain does not cover the memory below its first block.
    // For upper memory the total is instead the sum of the blocks found.
    s.conventional.total = uint32_t(shell::bios::conventional_memory_kib(u)) * 1024;
    uint32_t run = 0;
    const Block* previous = nullptr;
    for (const Block& b : s.blocks) {
        Totals& t = b.region == 0 ? s.conventional : s.upper;
        // A gap is not memory, so it adds to no total, and it ends a run of free blocks so that
        // memory on its two sides is not joined.
        if (b.reserved) {
            previous = nullptr;
            run = 0;
            continue;
        }
        if (b.region != 0) {
            s.upper_present = true;
            t.total += b.bytes();
        }
        if (!b.free) {
            previous = nullptr;
            run = 0;
            continue;
        }
        // Free memory leaves out the control blocks, while the upper total includes them, so a
        // wholly free region still shows 16 bytes in use for each block.
        t.free += uint32_t(b.paragraphs) * 16;
        // Free blocks next to each other are one block once DOS joins them; the MCB of
        // each but the first becomes part of it.
        bool joins = previous != nullptr && previous->region == b.region;
        // The first block of a run gives only its own paragraphs, since one control block must
        // remain. Free blocks of 100 and 50 paragraphs side by side make 1,600 + 816 = 2,416
        // bytes, or 151 paragraphs.
        run = joins ? run + b.bytes() : uint32_t(b.paragraphs) * 16;
        t.largest_free = std::max(t.largest_free, run);
        previous = &b;
    }

    if (auto entry = shell::xms::driver_entry(u)) {
        s.xms_present = true;
        shell::xms::FreeMemory free = shell::xms::free_memory(u, *entry);
        s.xms.free = free.total_kib;
        s.xms.largest_free = free.largest_kib;
        uint32_t used = 0;
        // Without a handle table used stays 0, so the XMS total equals the free memory and no XMS
        // blocks are listed.
        if (auto table = shell::xms::handle_table(u)) {
            namespace t = xms_handle_table;
            GuestMemory& m = u.memory();
            uint16_t count = m.read16(table->plus(t::HANDLE_COUNT));
            uint8_t size = m.read8(table->plus(t::DESCRIPTOR_SIZE));
            GuestAddress array = far_pointer_address(m.read32(table->plus(t::DESCRIPTORS)));
            // The size test keeps the loop from reading entries when the driver's descriptors are
            // shorter than the fields used here. Steps are taken by the driver's own size, so
            // longer descriptors work too.
            for (uint16_t h = 0; h < count && size >= t::DESCRIPTOR_BYTES; ++h) {
                GuestAddress d = array.plus(uint16_t(h * size));
                if (m.read8(d.plus(t::FLAGS)) != t::FLAG_USED) continue;
                uint32_t kib = m.read32(d.plus(t::SIZE_KIB));
                used += kib;
                // The handle shown is the entry's place in the table counted from 1, so the first
                // entry is 1 even if entries before or after it are unused.
                s.xms_blocks.push_back({uint16_t(h + 1), m.read8(d.plus(t::LOCKS)), kib});
            }
        }
        s.xms.total = used + s.xms.free;
    }
    return s;
}

// A number with the country's thousands separator: 655,360.
std::string grouped(UtilityContext& u, uint32_t value) {
    std::string digits = std::to_string(value);
    std::string separator = shell::country_info(u).thousands_separator;
    if (separator.empty()) separator = ",";
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left, counting that one, are a multiple
        // of three. In 655360 that is at i = 3, giving 655,360; at i = 0 six are left as well,
        // which is why i > 0 is tested.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Rounds to the nearest KiB: 1,984 bytes give 2, 512 give 1 and 511 give 0.
uint32_t kib_of(uint32_t bytes) { return (bytes + 512) / 1024; }

// Longer text is returned whole, so an unusually large number pushes its row out of line but loses
// no digits.
std::string pad_left(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}
std::string pad_right(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}
std::string hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return text;
}

// "  1,984    (2K)": bytes and their KiB, in the columns of the tables.
std::string bytes_and_kib(UtilityContext& u, uint32_t bytes) {
    return pad_left(grouped(u, bytes), 9) + pad_left("(" + grouped(u, kib_of(bytes)) + "K)", 9);
}

// Also closes the reports of /C and /D, which call it after their own tables.
void show_summary(UtilityContext& u, const Survey& s, Pager& p) {
    auto row = [&](std::string_view name, uint32_t total_k, uint32_t used_k, uint32_t free_k) {
        p.show(pad_right(std::string(name), 16) + pad_left(grouped(u, total_k) + "K", 9) +
               pad_left(grouped(u, used_k) + "K", 10) + pad_left(grouped(u, free_k) + "K", 10));
    };
    p.show("");
    p.show("Memory Type        Total  =   Used  +   Free");
    p.show("----------------  -------   -------   -------");
    // Used is the difference of the rounded figures so that each row adds up as printed. With 640K
    // in total and 1,536 bytes free, free shows as 2K and used as 638K; rounding the used bytes by
    // themselves would give 639K and a row that sums to 641K.
    row("Conventional", kib_of(s.conventional.total),
        kib_of(s.conventional.total) - kib_of(s.conventional.free), kib_of(s.conventional.free));
    row("Upper", kib_of(s.upper.total), kib_of(s.upper.total) - kib_of(s.upper.free), kib_of(s.upper.free));
    if (s.xms_present) row("Extended (XMS)", s.xms.total, s.xms.used(), s.xms.free);
    p.show("----------------  -------   -------   -------");
    // The rounded rows are summed, not the bytes, so the totals agree with the lines above them.
    // XMS figures are already in KiB and are added as they are.
    uint32_t low_total = kib_of(s.conventional.total) + kib_of(s.upper.total);
    uint32_t low_free = kib_of(s.conventional.free) + kib_of(s.upper.free);
    row("Total memory", low_total + s.xms.total, low_total - low_free + s.xms.used(), low_free + s.xms.free);
    p.show("");
    row("Total under 1 MB", low_total, low_total - low_free, low_free);
    p.show("");
    p.show("Largest executable program size    " +
           pad_left(grouped(u, kib_of(s.conventional.largest_free)) + "K", 7) + " (" +
           grouped(u, s.conventional.largest_free) + " bytes)");
    p.show("Largest free upper memory block    " +
           pad_left(grouped(u, kib_of(s.upper.largest_free)) + "K", 7) + " (" +
           grouped(u, s.upper.largest_free) + " bytes)");
    if (!s.xms_present) p.show("No XMS driver is installed.");
}

void show_classic(const Survey& s, Pager& p) {
    auto row = [&](uint32_t value, std::string_view text) {
        p.show(pad_left(std::to_string(value), 10) + " " + std::string(text));
    };
    p.show("");
    row(s.conventional.total, "bytes total conventional memory");
    // With 640K of conventional memory this is 655,360 - 1,024 - 256 = 654,080.
    row(s.conventional.total - VECTORS_BYTES - BIOS_DATA_BYTES, "bytes available to DOS");
    row(s.conventional.largest_free, "largest executable program size");
    if (s.upper_present) {
        p.show("");
        row(s.upper.total, "bytes total upper memory");
        row(s.upper.largest_free, "bytes in the largest free upper memory block");
    }
    if (s.xms_present) {
        p.show("");
        row(s.xms.total * 1024, "bytes total XMS memory");
        row(s.xms.free * 1024, "bytes available XMS memory");
    }
}

void show_programs(UtilityContext& u, const Survey& s, Pager& p) {
    struct Use {
        uint32_t conventional = 0;
        uint32_t upper = 0;
    };
    // In the order the programs first appear in memory.
    std::vector<std::string> order;
    // The map sorts by name, so order keeps the sequence for printing. The key is the name and not
    // the PSP, so two copies of one program share a row.
    std::map<std::string, Use> uses;
    auto add = [&](const std::string& name, int region, uint32_t bytes) {
        // This must come before uses[name], which creates the entry and would make every name look
        // known.
        if (!uses.count(name)) order.push_back(name);
        Use& use = uses[name];
        (region == 0 ? use.conventional : use.upper) += bytes;
    };
    // Added before the walk, so SYSTEM heads the list, and DOS's own blocks are then added to the
    // same row.
    add("SYSTEM", 0, VECTORS_BYTES + BIOS_DATA_BYTES);
    Use free_use;
    for (const Block& b : s.blocks) {
        // A reserved block has region 0 wherever it lies, so its segment tells the place here. One
        // at 9FFFh adds the 16 bytes of its control block, not the gap it spans.
        if (b.reserved) {
            // The MCB of the block over the gap may lie in the last paragraph of
            // conventional memory.
            if (b.mcb < UPPER_MEMORY_START) add("SYSTEM", 0, 16);
            continue;
        }
        if (b.free)
            (b.region == 0 ? free_use.conventional : free_use.upper) += b.bytes();
        else
            add(b.owner_name, b.region, b.bytes());
    }
    p.show("");
    p.show("Modules using memory below 1 MB:");
    p.show("");
    p.show("  Name           Total       =   Conventional   +   Upper Memory");
    p.show("  --------  ----------------   ----------------   ----------------");
    auto row = [&](const std::string& name, const Use& use) {
        p.show("  " + pad_right(name, 8) + bytes_and_kib(u, use.conventional + use.upper) + "  " +
               bytes_and_kib(u, use.conventional) + "  " + bytes_and_kib(u, use.upper));
    };
    for (const std::string& name : order) row(name, uses[name]);
    row("Free", free_use);
    show_summary(u, s, p);
}

void show_detail(UtilityContext& u, const Survey& s, Pager& p) {
    auto header = [&](std::string_view title) {
        p.show("");
        p.show(std::string(title));
        p.show("");
        p.show("  Segment  Region       Total        Name      Type");
        p.show("  -------  ------  ----------------  --------  -----------");
    };
    auto row = [&](uint16_t segment, int region, uint32_t bytes, const std::string& name,
                   std::string_view type) {
        p.show("   " + hex4(segment) + "   " + pad_left(region == 0 ? "" : std::to_string(region), 5) + "  " +
               bytes_and_kib(u, bytes) + "  " + pad_right(name, 8) + "  " + std::string(type));
    };
    header("Conventional Memory Detail:");
    row(0x0000, 0, VECTORS_BYTES, "", "Interrupt Vector");
    row(0x0040, 0, BIOS_DATA_BYTES, "", "BIOS Data Area");
    bool upper_shown = false;
    for (const Block& b : s.blocks) {
        if (b.reserved) continue;
        // The heading waits for the first upper block, so a machine without upper memory shows no
        // empty table. This relies on the chain listing conventional blocks first.
        if (b.region != 0 && !upper_shown) {
            header("Upper Memory Detail:");
            upper_shown = true;
        }
        // The mark explains why a block with a program's name is counted as free in the totals
        // below.
        std::string type = b.owner == u.psp ? b.type + " (MEM)" : b.type;
        row(b.mcb, b.region, b.bytes(), b.owner_name, type);
    }
    if (s.xms_present) {
        p.show("");
        p.show("XMS Blocks:");
        p.show("");
        p.show("  Handle        Size      Locks");
        p.show("  ------  -------------  -----");
        for (const Survey::XmsBlock& x : s.xms_blocks)
            p.show("  " + pad_left(std::to_string(x.handle), 6) + "  " +
                   pad_left(grouped(u, x.size_kib) + "K", 13) + "  " + pad_left(std::to_string(x.locks), 5));
        if (s.xms_blocks.empty()) p.show("  (none)");
    }
    show_summary(u, s, p);
}

void show_free(UtilityContext& u, const Survey& s, Pager& p) {
    p.show("");
    p.show("Free Conventional Memory:");
    p.show("");
    p.show("  Segment        Total");
    p.show("  -------  ----------------");
    // MEM's own blocks are listed too, as they carry the free mark. Sizes leave out the control
    // block, so the rows add up to the total printed after them.
    for (const Block& b : s.blocks)
        if (b.region == 0 && !b.reserved && b.free)
            p.show("   " + hex4(b.mcb) + "   " + bytes_and_kib(u, uint32_t(b.paragraphs) * 16));
    p.show("");
    p.show("Total Free:  " + bytes_and_kib(u, s.conventional.free));
    if (!s.upper_present) return;
    p.show("");
    p.show("Free Upper Memory:");
    p.show("");
    p.show("  Region    Largest Free     Total Free     Total Size");
    p.show("  ------  ---------------  -------------  -------------");
    int last_region = 0;
    // Regions are numbered from 1 without holes and reserved blocks have 0, so the highest number
    // is also how many there are.
    for (const Block& b : s.blocks) last_region = std::max(last_region, b.region);
    for (int region = 1; region <= last_region; ++region) {
        uint32_t largest = 0, free = 0, total = 0;
        for (const Block& b : s.blocks) {
            if (b.region != region || b.reserved) continue;
            total += b.bytes();
            if (b.free) {
                free += uint32_t(b.paragraphs) * 16;
                largest = std::max(largest, uint32_t(b.paragraphs) * 16);
            }
        }
        p.show("  " + pad_left(std::to_string(region), 6) + "  " +
               pad_left(grouped(u, kib_of(largest)) + "K", 15) + "  " +
               pad_left(grouped(u, kib_of(free)) + "K", 13) + "  " +
               pad_left(grouped(u, kib_of(total)) + "K", 13));
    }
}

// Returns false, with nothing printed, when no block matches, so the caller can give its own
// message; the heading is held back until the first match for that reason.
bool show_module(UtilityContext& u, const Survey& s, const std::string& name, Pager& p) {
    uint32_t total = 0;
    bool any = false;
    for (const Block& b : s.blocks) {
        // Tests the owner and not the free mark, so MEM /M MEM finds MEM's own blocks. SYSTEM
        // works as a name as well and lists those of DOS.
        if (b.reserved || b.owner == mcb::OWNER_FREE || !shell::equal_ignoring_case(b.owner_name, name))
            continue;
        if (!any) {
            p.show("");
            p.show(b.owner_name + " is using the following memory:");
            p.show("");
            p.show("  Segment  Region       Total        Type");
            p.show("  -------  ------  ----------------  -----------");
            any = true;
        }
        p.show("   " + hex4(b.mcb) + "   " + pad_left(b.region == 0 ? "" : std::to_string(b.region), 5) +
               "  " + bytes_and_kib(u, b.bytes()) + "  " + b.type);
        total += b.bytes();
    }
    if (!any) return false;
    p.show("");
    p.show("  Total Size:      " + bytes_and_kib(u, total));
    return true;
}

}  // namespace

uint8_t mem_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    Report report = Report::Summary;
    bool pause = false;
    int reports = 0;
    std::optional<std::string> module;
    for (const Switch& sw : line.switches) {
        Report chosen = Report::Summary;
        if (switch_is(sw, "P")) {
            pause = true;
            // /P skips the count below, so it may go with any one report.
            continue;
        }
        if (switch_is(sw, "CLASSIC")) {
            chosen = Report::Classic;
        } else if (switch_is(sw, "C")) {
            chosen = Report::Programs;
        } else if (switch_is(sw, "D")) {
            chosen = Report::Detail;
        } else if (switch_is(sw, "F")) {
            chosen = Report::Free;
        } else if (auto value = switch_value(sw, 'M')) {
            chosen = Report::Module;
            if (!value->empty()) module = *value;
        } else {
            invalid_switch(u, sw);
            return FAILED;
        }
        report = chosen;
        // Counts switches rather than different reports, so /C /C is turned down as well as /C /D.
        ++reports;
    }
    if (reports > 1) {
        complain(u, "MEM: only one of /CLASSIC, /C, /D, /F and /M may be given\n");
        return FAILED;
    }
    // /M takes the program's name as the word after it: MEM /M COMMAND.
    size_t words_used = 0;
    if (report == Report::Module && !module) {
        if (line.words.empty()) {
            complain(u, "MEM: /M needs the name of a program\n");
            return FAILED;
        }
        module = unquote(line.words[0]);
        words_used = 1;
    }
    // Without /M no word is allowed, and with the name taken from a word just one is: MEM /M
    // COMMAND EXTRA complains of EXTRA.
    if (line.words.size() > words_used) {
        too_many_parameters(u, line.words[words_used]);
        return FAILED;
    }

    Survey s = survey_memory(u);
    if (s.chain_damaged) {
        complain(u, "MEM: the memory control block chain is damaged\n");
        return FAILED;
    }
    Pager p(u, pause ? PAGE_PROMPT : std::string_view(), pause ? Paging::OnConsole : Paging::Never);
    uint8_t status = OK;
    switch (report) {
        case Report::Summary: show_summary(u, s, p); break;
        case Report::Classic: show_classic(s, p); break;
        case Report::Programs: show_programs(u, s, p); break;
        case Report::Detail: show_detail(u, s, p); break;
        case Report::Free: show_free(u, s, p); break;
        case Report::Module:
            // The name is set whenever this case is reached, because the checks above leave with
            // an error if /M came without one.
            if (!show_module(u, s, *module, p)) {
                static_cast<void>(p.finish());  // its error is kept for the last flush
                complain(u, upper_case(*module) + " is not currently in memory.\n");
                status = FAILED;
            }
            break;
    }
    // A write error decides the exit code even when the report itself was found; otherwise the
    // status stays, which is FAILED for a program not in memory.
    if (DosError e = p.finish(); e != DosError::None) {
        complain(u, "MEM: the report cannot be written: " + std::string(dos_error_text(e)) + "\n");
        return FAILED;
    }
    return status;
}

}  // namespace zorvane::utilities
