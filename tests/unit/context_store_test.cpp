// The context store in guest memory: the block after start-up, item names and listing,
// the alias budget, eviction by fill ratio, pop and push with renumbering, history
// positions, the last directory, alias lookup, and the block lifted out around a program.
#include "shell/core/context_store.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell/commands/command_table.hpp"
#include "shell/environment/environment.hpp"
#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

// Fixture that gives each test body a shell process with a newly made context store. The helpers
// read the store straight from guest memory, so tests can check its exact bytes as well as the
// results of calls.
struct ContextStore : test::MachineTest {
    // The shell's process, with an environment of 128 bytes and the context store made.
    void in_process(const std::function<void()>& body) {
        // The qualifier is needed because this method hides the base class's one of the same name;
        // without it the call would recurse.
        MachineTest::in_process([&] {
            // The size is in paragraphs: 8 * 16 = 128 bytes.
            pc.set_environment(*sh, 8, "");
            context_store_init(*sh);
            // Drops anything printed during set-up, so a test can compare the whole output with
            // what its body caused.
            console.output.clear();
            body();
        });
    }

    // Read afresh on every use, since the segment becomes 0 while the block is lifted out and may
    // differ after it is put back.
    uint16_t seg() const { return sh->context.context_segment; }

    // Copies from the start of the block, zero bytes included, so entry terminators take part in
    // comparisons.
    std::string bytes(uint16_t count) const {
        std::string out(count, '\0');
        for (uint16_t i = 0; i < count; ++i) out[i] = char(memory.read8(GuestAddress{seg(), i}));
        return out;
    }

    // Returns a reference to the live record, so a value read after a later call reflects that
    // call.
    const ContextKindState& kind(uint8_t k) { return context_kind(*sh, k); }

    // Passes the name on as given. The tests write alias names in upper case, the form in which
    // find_alias looks them up.
    uint16_t put_alias(const std::string& name, const std::string& text) {
        return context_put(*sh, CTX_ALIAS, name, text);
    }
};

// Takes the length explicitly because the expected bytes contain zeros, at which a string made
// from the bare pointer would end.
std::string z(const char* text, size_t n) { return std::string(text, n); }

TEST_F(ContextStore, StartUpLeavesTheFourStatusEntriesEachChargedFiveBytes) {
    in_process([&] {
        // The size asked for is 2298 bytes. Memory comes in paragraphs of 16, so it is rounded up
        // to 144 * 16 = 2304.
        EXPECT_EQ(context_block_size(*sh), 2298u);
        EXPECT_EQ(block_size_bytes(*sh, seg()), 2304);  // 144 paragraphs
        // Each status entry is a kind code, '=', two bytes and a zero: 5 bytes. Four of them fill
        // offsets 0 to 19, and the three bytes after them are still zero.
        EXPECT_EQ(bytes(23), z("\x04=\x05\x80\0\x07=\x01\x84\0\x02=\x01\x81\0\x03=\x01\x81\0\0\0\0", 23));
        for (uint8_t k : {CTX_RESERVED, CTX_ALIAS, CTX_HISTORY, CTX_DIRSTACK}) {
            EXPECT_EQ(kind(k).used, 5) << int(k);
            EXPECT_EQ(kind(k).highest, 0) << int(k);
            EXPECT_EQ(kind(k).lowest, 0) << int(k);
        }
    });
}

TEST_F(ContextStore, ItemNamesAreTheKindCodeAndFourLowerCaseHexDigits) {
    in_process([&] {
        struct Row {
            uint8_t kind;
            uint16_t number;
            std::string name;
        };
        // Number 0 gives the bare kind code, which is the name of the status entry. The literals
        // are split so that the digits are not read as part of the hex escape before them.
        const Row rows[] = {
            {CTX_HISTORY, 0, "\x02"},
            {CTX_HISTORY, 1,
             "\x02"
             "0001"},
            {CTX_DIRSTACK, 0xABC,
             "\x03"
             "0abc"},
            {CTX_LASTDIR, 0xFFFE,
             "\x05"
             "fffe"},
        };
        for (const Row& r : rows) EXPECT_EQ(context_item_name(r.kind, r.number), r.name) << r.number;
    });
}

TEST_F(ContextStore, ListingShowsNumberEqualsTextThenTheCount) {
    in_process([&] {
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\DOS"), CTX_OK);
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\"), CTX_OK);
        // Items are listed from the oldest to the newest, and the status entry is neither shown
        // nor counted.
        context_list_kind(*sh, CTX_DIRSTACK, 115);
        EXPECT_EQ(console.output, "0001=C:\\DOS\r\n0002=C:\\\r\n2 entries\r\n");
        console.output.clear();
        // A kind without items prints its message alone, with no count line.
        context_list_kind(*sh, CTX_HISTORY, 37);
        EXPECT_EQ(console.output, "History is empty\r\n");
    });
}

TEST_F(ContextStore, AliasesAreReplacedInPlaceDeletedAndLookedUpInUpperCase) {
    in_process([&] {
        ASSERT_EQ(put_alias("LL", "dir /w"), CTX_OK);
        ASSERT_EQ(put_alias("D", "dir"), CTX_OK);
        // An entry is charged for its name, '=', text and closing zero: "LL=dir /w" takes 10 bytes
        // and "D=dir" 6, on top of the 5 for the status entry.
        EXPECT_EQ(kind(CTX_ALIAS).used, 5 + 10 + 6);
        ASSERT_EQ(put_alias("LL", "dir /w /p"), CTX_OK);  // keeps its place
        // The aliases start at offset 20, right after the status entries. The longer text pushes D
        // along instead of moving LL behind it.
        EXPECT_EQ(bytes(41).substr(20), z("LL=dir /w /p\0D=dir\0\0\0\0", 21));
        EXPECT_EQ(kind(CTX_ALIAS).used, 5 + 13 + 6);
        // The lower-case name finds the entry stored as LL.
        auto found = find_alias(*sh, "ll");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->text, "dir /w /p");
        EXPECT_EQ(found->offset, 20);
        // The whole name must match; a leading part of one is not enough.
        EXPECT_FALSE(find_alias(*sh, "l"));
        // No text means delete. The 13 bytes charged for LL are given back, leaving 5 + 6.
        EXPECT_EQ(context_put(*sh, CTX_ALIAS, "LL", std::nullopt), CTX_OK);
        EXPECT_EQ(kind(CTX_ALIAS).used, 5 + 6);
        EXPECT_FALSE(find_alias(*sh, "LL"));
        EXPECT_EQ(context_put(*sh, CTX_ALIAS, "NONE", std::nullopt),
                  CTX_OK);  // deleting a missing alias succeeds
    });
}

TEST_F(ContextStore, AliasesBeyondTheirBudgetAreRefusedWhileTheBlockHasRoom) {
    in_process([&] {
        std::string text(95, 'x');
        int stored = 0;
        for (int i = 0; i < 20; ++i) {
            // Numbers from 10 to 29 keep every name three characters long, so all entries have the
            // same size.
            std::string name = "A" + std::to_string(10 + i);
            if (put_alias(name, text) != CTX_OK) break;
            ++stored;
        }
        // 5 + 10 x (3 + 95 + 2) = 1005 bytes fit the budget of 1024; the eleventh does not.
        EXPECT_EQ(stored, 10);
        EXPECT_NE(console.output.find("Out of alias space"), std::string::npos);
        // Over 1000 bytes are still free, so the refusal comes from the alias budget and not from
        // a full block. An alias does not push out items to make room.
        EXPECT_GT(env_free_size(*sh, seg()), 1000);
        EXPECT_EQ(kind(CTX_ALIAS).used, 1005);
    });
}

TEST_F(ContextStore, HistoryGrowsPastItsBudgetUntilTheBlockIsFullThenLosesItsOldest) {
    in_process([&] {
        std::string line(50, 'h');
        // Together the 60 lines need 10 * 58 + 50 * 59 = 3530 bytes, more than the whole block of
        // 2298, so older lines have to go while each add still succeeds.
        for (int i = 0; i < 60; ++i) ASSERT_EQ(history_add(*sh, 0, line + std::to_string(i)), CTX_OK) << i;
        // Each entry is 5 + 1 + 51 or 52 + 1 bytes: 60 of them are well past 256 bytes.
        EXPECT_GT(kind(CTX_HISTORY).used, 256);
        // Eviction does not reuse numbers: the newest line is item 60 even though the earliest
        // items are gone.
        EXPECT_EQ(kind(CTX_HISTORY).highest, 60);
        EXPECT_GT(kind(CTX_HISTORY).lowest, 0);  // the block filled up: the oldest went
        // Position -60 counts back to item 1, which was evicted.
        EXPECT_FALSE(history_get(*sh, -60));
        EXPECT_EQ(history_get(*sh, -1), line + "59");
        // lowest is the number of the last item given up, so the oldest one still present is
        // lowest + 1.
        uint16_t lowest = kind(CTX_HISTORY).lowest;
        EXPECT_FALSE(context_take_item(*sh, ItemRemoval::Keep, CTX_HISTORY, lowest));
        EXPECT_TRUE(context_take_item(*sh, ItemRemoval::Keep, CTX_HISTORY, uint16_t(lowest + 1)));
        EXPECT_EQ(console.output, "");  // eviction is silent
    });
}

TEST_F(ContextStore, TheFullerKindGivesUpAnItemAndTheHistoryOnATie) {
    in_process([&] {
        // Fill the block with directory-stack items until both kinds are past their budgets
        // and the block is nearly full; then each new history line must evict by ratio.
        std::string dir = "C:\\" + std::string(60, 'D');
        while (env_free_size(*sh, seg()) > 400) ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, dir), CTX_OK);
        std::string line(60, 'h');
        // Thirty lines of 67 bytes need 2010 bytes, while at most 400 are free, so most of the
        // adds have to evict something.
        for (int i = 0; i < 30; ++i) ASSERT_EQ(history_add(*sh, 0, line), CTX_OK);
        const ContextKindState& h = kind(CTX_HISTORY);
        const ContextKindState& d = kind(CTX_DIRSTACK);
        ASSERT_GT(d.lowest, 0);  // the directory stack was fuller and gave up items
        // Whoever gave up the last item was the fuller one just before: the two ratios are now
        // within one entry of each other.
        uint32_t rh = (uint32_t(h.used) << 16) / h.limit, rd = (uint32_t(d.used) << 16) / d.limit;
        // One history entry as a share of a 256-byte budget, in the same 16-bit fixed point as the
        // ratios: 5 + 1 + 60 + 1 = 67 bytes, and 67 * 65536 / 256 = 17152.
        uint32_t entry = (uint32_t(67) << 16) / 256;
        // The smaller ratio is taken from the larger because the values are unsigned and would
        // wrap below zero.
        EXPECT_LE(rh > rd ? rh - rd : rd - rh, entry);
    });
}

TEST_F(ContextStore, NothingToEvictGivesMessage88) {
    in_process([&] {
        // With its name, '=' and closing zero the item needs 2297 bytes, which do not fit beside
        // the 20 bytes of status entries. No kind holds an item that could be evicted.
        std::string huge(2290, 'x');
        EXPECT_EQ(context_push(*sh, CTX_DIRSTACK, huge), CTX_NO_ROOM);
        EXPECT_NE(console.output.find("Context space full"), std::string::npos);
        // A failed push uses up no number.
        EXPECT_EQ(kind(CTX_DIRSTACK).highest, 0);
    });
}

TEST_F(ContextStore, PopTakesTheNewestAndAnEmptyKindIsCleared) {
    in_process([&] {
        // Popping an empty kind returns nothing, and the pushes that follow work as usual.
        EXPECT_FALSE(context_pop(*sh, CTX_DIRSTACK));
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\A"), CTX_OK);
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\B"), CTX_OK);
        EXPECT_EQ(context_pop(*sh, CTX_DIRSTACK), std::optional<std::string>("C:\\B"));
        EXPECT_EQ(context_pop(*sh, CTX_DIRSTACK), std::optional<std::string>("C:\\A"));
        EXPECT_FALSE(context_pop(*sh, CTX_DIRSTACK));
        // The charge is now 0, not the 5 of start-up, although the status entry is still in the
        // block, as the next check shows.
        EXPECT_EQ(kind(CTX_DIRSTACK).used, 0);
        EXPECT_EQ(bytes(23), z("\x04=\x05\x80\0\x07=\x01\x84\0\x02=\x01\x81\0\x03=\x01\x81\0\0\0\0", 23));
    });
}

TEST_F(ContextStore, APushAtTheLastNumberRenumbersFirst) {
    in_process([&] {
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\A"), CTX_OK);
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\B"), CTX_OK);
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\C"), CTX_OK);
        // Leaves items 1 and 3, so that renumbering has a gap to close.
        context_take_item(*sh, ItemRemoval::Remove, CTX_DIRSTACK, 2);
        // Puts the counter at its end directly instead of pushing tens of thousands of items. The
        // next push must first renumber 1 and 3 to 1 and 2, and then stores D as 3.
        context_kind(*sh, CTX_DIRSTACK).highest = CTX_NO_ITEM;
        ASSERT_EQ(context_push(*sh, CTX_DIRSTACK, "C:\\D"), CTX_OK);
        context_list_kind(*sh, CTX_DIRSTACK, 115);
        EXPECT_EQ(console.output, "0001=C:\\A\r\n0002=C:\\C\r\n0003=C:\\D\r\n3 entries\r\n");
        EXPECT_EQ(kind(CTX_DIRSTACK).highest, 3);
    });
}

TEST_F(ContextStore, HistoryPositionsCountBackFromTheNewest) {
    in_process([&] {
        for (const char* line : {"one", "two", "three"}) ASSERT_EQ(history_add(*sh, 0, line), CTX_OK);
        struct Row {
            int relative;
            uint16_t position;
            std::optional<std::string> text;
        };
        // With three lines, 0 is the place of the next one, 3 + 1 = 4. Negative values count back
        // from the newest, and going past the oldest gives 0xFFFF. A positive value is the item
        // number itself.
        const Row rows[] = {
            {0, 4, std::nullopt}, {-1, 3, "three"},           {-2, 2, "two"},
            {-3, 1, "one"},       {-4, 0xFFFF, std::nullopt}, {2, 2, "two"},
        };
        for (const Row& r : rows) {
            EXPECT_EQ(history_position(*sh, CTX_HISTORY, r.relative), r.position) << r.relative;
            EXPECT_EQ(history_get(*sh, r.relative), r.text) << r.relative;
        }
    });
}

TEST_F(ContextStore, HistoryNumbersThatRunOutStartAgainFromOne) {
    in_process([&] {
        ASSERT_EQ(history_add(*sh, 0, "old"), CTX_OK);
        // Makes the numbers run out with a single line stored. The next add renumbers "old" to 1
        // and gives "new" number 2, so positions counted from the newest still work.
        context_kind(*sh, CTX_HISTORY).highest = 0xFFFE;
        ASSERT_EQ(history_add(*sh, 0, "new"), CTX_OK);
        EXPECT_EQ(history_get(*sh, -1), std::optional<std::string>("new"));
        EXPECT_EQ(history_get(*sh, -2), std::optional<std::string>("old"));
        EXPECT_EQ(kind(CTX_HISTORY).highest, 2);
        // The status entry is untouched.
        EXPECT_EQ(bytes(15).substr(10), z("\x02=\x01\x81\0", 5));
    });
}

TEST_F(ContextStore, TheLastDirectoryIsOneItemReplacedEachTime) {
    in_process([&] {
        // Start-up creates no entry for the last directory; it appears with the first save.
        EXPECT_FALSE(get_last_dir(*sh));
        save_last_dir(*sh);
        EXPECT_EQ(get_last_dir(*sh), std::optional<std::string>("C:\\"));
        std::filesystem::create_directory(drive_c / "sub");
        ASSERT_EQ(cdd_command(*sh, "C:\\SUB\\"), 0);
        EXPECT_EQ(get_last_dir(*sh), std::optional<std::string>("C:\\"));
        save_last_dir(*sh);
        EXPECT_EQ(get_last_dir(*sh), std::optional<std::string>("C:\\SUB"));
        // The second save replaced item 1 instead of adding item 2.
        EXPECT_EQ(kind(CTX_LASTDIR).highest, 1);
    });
}

TEST_F(ContextStore, TheBlockIsLiftedOutAndPutBackByteForByte) {
    in_process([&] {
        ASSERT_EQ(put_alias("LL", "dir /w"), CTX_OK);
        ASSERT_EQ(history_add(*sh, 0, "echo one"), CTX_OK);
        // Kept because the segment in the context becomes 0 after the save, while the checks below
        // still need the old place.
        uint16_t old = seg();
        std::string before = bytes(2304);
        // The room for the copy in the shell's own block.
        sh->context.save_area = GuestAddress{allocate(144), 0};
        sh->context.save_area_size = context_block_bytes_reserved();
        // Copies the block to the save area, frees it and sets the segment to 0, which marks the
        // store as lifted out.
        save_context_segment(*sh);
        EXPECT_EQ(seg(), 0);
        // The block is free: its memory control block has no owner.
        EXPECT_EQ(memory.read16(GuestAddress{uint16_t(old - 1), 1}), 0);
        // A program uses that memory meanwhile.
        memory.fill(uint32_t(old) << 4, 0xCC, 2304);
        restore_context_segment(*sh);
        // The block may come back at another segment, so the test asks for a segment other than 0
        // and not for the old one.
        EXPECT_NE(seg(), 0);
        EXPECT_EQ(bytes(2304), before);
        EXPECT_EQ(find_alias(*sh, "LL")->text, "dir /w");
    });
}

TEST_F(ContextStore, WithoutRoomForTheCopyTheBlockStays) {
    in_process([&] {
        // No save area is set in this test, so the save must leave the block where it is. The
        // restore then finds a segment other than 0 and changes nothing.
        uint16_t old = seg();
        save_context_segment(*sh);
        EXPECT_EQ(seg(), old);
        restore_context_segment(*sh);
        EXPECT_EQ(seg(), old);
    });
}

}  // namespace
}  // namespace zorvane
