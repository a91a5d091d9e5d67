// The environment block in guest memory: its byte layout after each change, lookups,
// the full and the absent environment, the strings after the list, growth and moves.
#include "shell/environment/environment.hpp"
#include "shell/dialogue/variables.hpp"
#include "shell/dos/memory_services.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

// Checks the shell's environment functions against a real block in guest memory, comparing return
// codes, offsets and raw bytes. Each test works inside in_process: a block is installed with
// chosen content, usually through make, and the functions then change or search it. The content is
// a run of NAME=value entries, each ended by a zero, then one more zero that ends the list and a
// two-byte count of the strings that follow. Reads through bytes go to the segment kept in env, so
// a test that lets the block move must store the new segment there first.
struct Environment : test::MachineTest {
    uint16_t env = 0;

    // The process's environment becomes a block of `paragraphs` holding `content` (the
    // rest zero).
    void make(uint16_t paragraphs, const std::string& content) {
        // The segment is kept because bytes reads from it and some calls need it explicitly; a
        // second make in the same test replaces it.
        env = pc.set_environment(*sh, paragraphs, content);
    }

    // The string gets its full length up front, so the zeros between entries stay in it and take
    // part in the comparison.
    std::string bytes(uint16_t count) const {
        std::string out(count, '\0');
        for (uint16_t i = 0; i < count; ++i) out[i] = char(memory.read8(GuestAddress{env, i}));
        return out;
    }

    // A null value becomes nullopt, which deletes the entry. The result is the code of
    // env_set_entry: in these tests 3 for an appended entry, 1 for one replaced or deleted, 2 for
    // a deletion that finds no such name and 0 for an entry that does not fit.
    int set(const char* name, const char* value) {
        return env_set_entry(*sh, 0, name, value ? std::optional<std::string_view>(value) : std::nullopt);
    }
};

// The length must be given because building a string from the pointer alone would stop at the
// first zero. It may count the literal's own closing zero, but nothing beyond that.
std::string z(const char* text, size_t n) { return std::string(text, n); }

TEST_F(Environment, EmptyBlockHasListEndZeroAndUsedSizeThree) {
    in_process([&] {
        make(2, "");
        EXPECT_EQ(env_list_end(*sh, 0), 0);
        // The list-end zero and the two-byte count make 3 bytes, which leaves 29 of the 32 in two
        // paragraphs.
        EXPECT_EQ(env_used_size(*sh, 0), 3);
        EXPECT_EQ(block_size_bytes(*sh, env), 32);
        EXPECT_EQ(env_free_size(*sh, 0), 29);
    });
}

TEST_F(Environment, SettingReplacingAndDeletingKeepTheLayoutByteExact) {
    in_process([&] {
        make(4, "");
        EXPECT_EQ(set("PATH", "C:\\"), 3);
        EXPECT_EQ(set("A", "1"), 3);
        // The first entry takes bytes 0 to 8, the second 9 to 12, the list end is at 13 and the
        // count at 14 and 15.
        EXPECT_EQ(bytes(16), z("PATH=C:\\\0A=1\0\0\0\0", 16));
        EXPECT_EQ(set("PATH", "C:\\DOS"), 1);  // grows in place, the entry behind moves up
        EXPECT_EQ(bytes(19), z("PATH=C:\\DOS\0A=1\0\0\0\0", 19));
        // The entry goes from 12 bytes to 7, so everything behind it moves down by 5 and the used
        // size falls from 19 to 14.
        EXPECT_EQ(set("PATH", "X"), 1);  // shrinks
        EXPECT_EQ(bytes(14), z("PATH=X\0A=1\0\0\0\0", 14));
        EXPECT_EQ(set("PATH", nullptr), 1);  // deletes
        EXPECT_EQ(bytes(7), z("A=1\0\0\0\0", 7));
        EXPECT_EQ(set("NONE", nullptr), 2);
        EXPECT_EQ(env_used_size(*sh, 0), 7);
    });
}

TEST_F(Environment, NamesMatchExactlyAndValuesMayHoldEquals) {
    in_process([&] {
        make(4, z("AB=1\0A=x=y\0\0\0\0", 15));
        std::string a = "A";
        // AB=1 also begins with an A but must not match, so the answer is offset 5, behind its
        // five bytes. The value starts after the first equals sign and keeps the second.
        EXPECT_EQ(env_find_entry(*sh, env, a), 5);
        EXPECT_EQ(env_get_value(*sh, 0, a), std::optional<std::string>("x=y"));
        std::string lower = "ab";
        EXPECT_EQ(env_find_entry(*sh, env, lower), -1);
        EXPECT_EQ(env_find_entry(*sh, 0, a), -1);  // segment 0 is not substituted here
    });
}

TEST_F(Environment, GetEnvVarIgnoresCaseAndRewritesTheName) {
    in_process([&] {
        make(4, z("Path=C:\\BIN\0\0\0\0", 15));
        std::string name = "PATH";
        // The name is passed as a variable because the call writes the stored spelling back into
        // it.
        auto value = get_env_var(*sh, name);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, "C:\\BIN");
        EXPECT_EQ(name, "Path");
    });
}

TEST_F(Environment, ExactDuplicatesMakeGetEnvVarFail) {
    in_process([&] {
        make(4, z("ABC=1\0ABC=2\0\0\0\0", 15));
        std::string name = "ABC";
        // With two equal names no value is picked. The flags from env_match_name tell that there
        // is an exact match and a further one.
        EXPECT_EQ(get_env_var(*sh, name), std::nullopt);
        EXPECT_EQ(env_match_name(*sh, 0, name), ENV_MATCH_EXACT | ENV_MATCH_EXACT_MORE);
    });
}

TEST_F(Environment, CasedSetterUpperCasesNewNamesAndKeepsStoredSpellings) {
    in_process([&] {
        make(4, z("ABC=1\0ABC=2\0Path=x\0\0\0\0", 22));
        std::string dup = "abc", value = "9";
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::Matched, dup, value),
                  0);  // duplicates: upper-cased, the first replaced
        EXPECT_EQ(dup, "ABC");
        std::string path = "PATH";
        // Only one stored name matches when case is ignored, so the setter takes over its
        // spelling. Without that, PATH would be appended beside Path.
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::Matched, path, value), 0);
        EXPECT_EQ(path, "Path");
        std::string kept = "abc";
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::AsTyped, kept, value),
                  0);  // keep-case appends a second spelling
        // The entries take 6, 6, 7 and 6 bytes, and the list end with the count adds 3, which
        // makes 28. The second ABC is untouched.
        EXPECT_EQ(bytes(28), z("ABC=9\0ABC=2\0Path=9\0abc=9\0\0\0\0", 28));
    });
}

TEST_F(Environment, CasedSetterAppendsReplacesAndDeletesByTheStoredSpelling) {
    in_process([&] {
        make(4, z("Path=x\0AB=1\0\0\0\0", 16));
        std::string fresh = "new", value = "2";
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::Matched, fresh, value),
                  0);  // not there: appended upper-cased
        EXPECT_EQ(fresh, "NEW");
        std::string exact = "AB";
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::Matched, exact, value), 0);  // grows in place
        std::string other = "pATH";
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::Matched, other, std::nullopt), 0);  // deletes Path
        EXPECT_EQ(other, "Path");
        std::string none = "gone";
        // The missing name counts as success here, while env_set_entry reports 2 for the same
        // situation.
        EXPECT_EQ(set_env_var_cased(*sh, VariableCase::Matched, none, std::nullopt), 0);  // nothing to delete
        // With Path gone, AB=2 takes 5 bytes, the appended NEW=2 takes 6 and the tail 3.
        EXPECT_EQ(bytes(14), z("AB=2\0NEW=2\0\0\0\0", 14));
        EXPECT_EQ(env_used_size(*sh, 0), 14);
    });
}

TEST_F(Environment, ResultsAreValuesThatLaterChangesLeaveAlone) {
    in_process([&] {
        make(4, z("A=1\0B=2\0C=3\0D=4\0\0\0\0", 19));
        std::string a = "A", b = "B", c = "C", d = "D";
        auto ra = get_env_var(*sh, a);
        auto rb = get_env_var(*sh, b);
        auto rc = get_env_var(*sh, c);
        auto rd = get_env_var(*sh, d);
        ASSERT_TRUE(ra && rb && rc && rd);
        std::string changed = "changed";
        // The new value is 6 characters longer and pushes the entries of B, C and D up, so a
        // result that still pointed into the block would now read differently.
        EXPECT_EQ(set_env_var(*sh, a, changed), 0);
        EXPECT_EQ(*ra, "1");  // every result stays as it was read
        EXPECT_EQ(*rb, "2");
        EXPECT_EQ(*rc, "3");
        EXPECT_EQ(*rd, "4");
        EXPECT_EQ(get_env_var(*sh, a), "changed");
    });
}

TEST_F(Environment, AppendMayUseTheFreeSpaceExactlyReplaceMayNot) {
    in_process([&] {
        // 32 bytes, used 3: an entry of 29 bytes (name 1, "=", value 26, 0) fits exactly.
        make(2, "");
        EXPECT_EQ(set("A", std::string(26, 'v').c_str()), 3);
        EXPECT_EQ(env_free_size(*sh, 0), 0);
        EXPECT_EQ(bytes(32), "A=" + std::string(26, 'v') + z("\0\0\0\0", 4));

        // Used are 7 of 32 bytes. A value of 26 characters instead of 1 needs all 25 free bytes
        // and is refused, while 25 characters need 24 and are accepted.
        make(2, z("A=1\0\0\0\0", 7));                              // free 25 bytes
        EXPECT_EQ(set("A", std::string(1 + 25, 'w').c_str()), 0);  // grows by exactly the free size
        EXPECT_EQ(bytes(7), z("A=1\0\0\0\0", 7));
        EXPECT_EQ(set("A", std::string(1 + 24, 'w').c_str()), 1);
    });
}

TEST_F(Environment, FullEnvironmentIsReportedAndLeftUnchanged) {
    in_process([&] {
        // The entry takes 12 bytes and the tail 3, so one byte of the paragraph is free, and B=x
        // with its zero needs 4.
        make(1, z("A=123456789\0\0\0\0", 15));
        sh->shell_initialising = 0;
        std::string name = "B", value = "x";
        EXPECT_EQ(set_env_var(*sh, name, value), 4);
        EXPECT_EQ(bytes(16), z("A=123456789\0\0\0\0\0", 16));
        EXPECT_EQ(console.output, "Out of environment space - B not set\r\n");
    });
}

TEST_F(Environment, NoEnvironmentAtAll) {
    in_process([&] {
        pc.set_environment(*sh, 0, "");
        std::string name = "A", value = "1";
        EXPECT_EQ(set_env_var(*sh, name, value), 10);
        EXPECT_EQ(console.output, "No environment, or the variable cannot be set\r\n");
        EXPECT_EQ(get_env_var(*sh, name), std::nullopt);
        // Offset 0 can mean "no such string" because the list end and the count come before the
        // first string, which therefore starts at 3 or later.
        EXPECT_EQ(env_extra_string(*sh, 0, 0), 0);
        EXPECT_EQ(env_clear_extra_strings(*sh, 0), 53);
    });
}

TEST_F(Environment, StringsAfterTheListAndTheirClearing) {
    in_process([&] {
        // The list ends at offset 4, the count of 1 is at 5 and 6, and the one string runs from 7
        // through its zero at 18, hence a used size of 19.
        make(4, z("A=1\0\0\1\0C:\\PROG.COM\0", 20));
        EXPECT_EQ(env_extra_string(*sh, 0, 0), 7);
        EXPECT_EQ(env_used_size(*sh, 0), 19);
        EXPECT_EQ(env_extra_string(*sh, 0, 2), 0);
        EXPECT_EQ(env_clear_extra_strings(*sh, 0), 0);
        EXPECT_EQ(env_used_size(*sh, 0), 7);
        EXPECT_EQ(bytes(7), z("A=1\0\0\0\0", 7));
        // The clearing left the count at 0, so raising it by 1 gives 1.
        EXPECT_EQ(env_adjust_extra_count(*sh, 0, 1), 1);
    });
}

TEST_F(Environment, GrowingABlockThatCannotGrowInPlaceMovesIt) {
    in_process([&] {
        make(1, z("A=1\0\0\0\0", 7));
        // Without this neighbour the block could grow where it is, and the check for a new segment
        // would fail.
        allocate(4);  // a block right behind the environment
        sh->env_alloc_flags = ENV_STARTUP_FLAGS;
        uint16_t moved = env_resize(*sh, 0, 256);
        ASSERT_NE(moved, 0);
        EXPECT_NE(moved, env);
        // The process finds its environment through this word of the PSP, so a move must update it
        // as well.
        EXPECT_EQ(memory.read16(GuestAddress{sh->psp, psp::ENVIRONMENT}), moved);
        EXPECT_EQ(block_size_bytes(*sh, moved), 256);
        // From here on bytes has to read the new block, which must hold the old content.
        env = moved;
        EXPECT_EQ(bytes(7), z("A=1\0\0\0\0", 7));
        EXPECT_EQ(set("B", "2"), 3);
    });
}

TEST_F(Environment, RelocateToANewBlockLeavesTheRequestedFreeSpace) {
    in_process([&] {
        make(1, z("A=1\0\0\0\0", 7));
        uint16_t old = env;
        uint16_t moved =
            env_relocate(*sh, 0, RELOC_NEW_BLOCK | RELOC_SIZE_PLUS_USED | RELOC_COPY | RELOC_FREE_OLD, 256);
        ASSERT_NE(moved, 0);
        // The 256 bytes asked for are added to the 7 used, which makes 263. Blocks come in
        // paragraphs of 16, so the free space may turn out larger than requested.
        EXPECT_GE(env_free_size(*sh, 0), 256);
        EXPECT_EQ(memory.read16(GuestAddress{sh->psp, psp::ENVIRONMENT}), moved);
        // A block's control record lies in the paragraph right before it, hence the segment minus
        // one.
        auto old_mcb = kernel.arena().mcb(uint16_t(old - 1));
        ASSERT_TRUE(old_mcb);
        EXPECT_EQ(old_mcb->owner, mcb::OWNER_FREE);
    });
}

TEST_F(Environment, ShrinkStopsAtTheUsedSize) {
    in_process([&] {
        make(4, z("ABCDEFGHIJ=0123456789\0\0\0\0", 25));
        // One byte is requested, but 25 are in use, so the size stops at two paragraphs. Shrinking
        // happens in place and keeps the segment.
        EXPECT_EQ(env_resize(*sh, 0, 1), env);
        EXPECT_EQ(block_size_bytes(*sh, env), 32);
        EXPECT_EQ(env_resize_by(*sh, 0, 0), 32u);
    });
}

TEST_F(Environment, LargeBlockReportsFFFF) {
    in_process([&] {
        make(1, "");
        // 0x1000 paragraphs are 65536 bytes, one more than 16 bits can hold, so the size is
        // reported as the largest value that fits.
        uint16_t big = allocate(0x1000);
        EXPECT_EQ(block_size_bytes(*sh, big), 0xFFFF);
    });
}

TEST_F(Environment, ForEachWithADeletingCallbackRemovesARun) {
    in_process([&] {
        make(4, z("X=1\0X=2\0Y=3\0X=4\0\0\0\0", 19));
        std::string x = "X";
        // Deleting moves the next entry to the same offset, so the callback loops until another
        // name stands there: X=1 and X=2 go in one call. X=4 goes in a later one, after which the
        // list ends at that very offset.
        env_for_each(*sh, 0, [&](uint16_t seg, uint16_t off) {
            while (memory.read8(GuestAddress{seg, off}) == 'X') env_delete_entry(*sh, seg, off);
            return 0;
        });
        EXPECT_EQ(bytes(7), z("Y=3\0\0\0\0", 7));
    });
}

TEST_F(Environment, MemoryChainKnowsItsBlocks) {
    in_process([&] {
        make(2, "");
        // The chain consists of control records, so the paragraph before the block counts and one
        // further on does not.
        EXPECT_EQ(is_memory_block(*sh, uint16_t(env - 1)), 1);
        EXPECT_EQ(is_memory_block(*sh, uint16_t(env + 5)), 0);
    });
}

TEST_F(Environment, ListEndAndLookupsOverEntriesOfEveryAlignment) {
    struct Case {
        std::string content;  // the block's first bytes, the rest 0
        uint16_t list_end;
        const char* name;
        int found;  // env_find_entry of name
    };
    // In the second case ABCDEFG=1 and its zero fill bytes 0 to 9, so B starts at 10 and the list
    // ends at 14. In the case of 31 letters the only zero is at offset 31, which puts the list end
    // at 32, the size of the block.
    const Case cases[] = {
        {z("A=1\0\0", 5), 4, "A", 0},
        {z("ABCDEFG=1\0B=2\0\0", 16), 14, "B", 10},        // entries across an 8-byte boundary
        {z("ABCDEF=\0XY=22\0\0", 16), 14, "XY", 8},        // an entry starting on the boundary
        {z("X=1234=\0B=XY=\0\0", 16), 14, "XY", -1},       // "XY=" inside a value is no entry
        {z("AB=1\0A=2\0A=3\0\0", 15), 13, "A", 5},         // the first of two
        {z("A=1\0\0B=2\0\0", 11), 4, "B", -1},             // past the list end is no entry
        {std::string(31, 'Q') + z("\0", 1), 32, "Q", -1},  // the block's last byte ends the list
        {z("=1\0A=2\0\0", 9), 7, "", 0},                   // an empty name is found as written
    };
    for (const Case& c : cases) {
        in_process([&] {
            make(2, c.content);
            EXPECT_EQ(env_list_end(*sh, 0), c.list_end) << c.content;
            EXPECT_EQ(env_find_entry(*sh, env, c.name), c.found) << c.content;
        });
    }
}

TEST_F(Environment, ListsLongerThanAnyFirstReadAreWalkedWhole) {
    in_process([&] {
        // 200 entries of 11 bytes: the list runs far past the block's first bytes.
        std::string content;
        // Names run from V1000 to V1199, so all entries have the same length and the last one
        // starts at 199 * 11 = 2189.
        for (int i = 0; i < 200; ++i)
            content += "V" + std::to_string(1000 + i) + "=abcd" + std::string(1, '\0');
        // 160 paragraphs are 2560 bytes, which leaves room for the entry appended below.
        make(160, content);
        EXPECT_EQ(env_list_end(*sh, 0), 2200);
        EXPECT_EQ(env_used_size(*sh, 0), 2203);
        EXPECT_EQ(env_find_entry(*sh, env, "V1199"), 2189);
        EXPECT_EQ(env_get_value(*sh, 0, "V1199"), std::optional<std::string>("abcd"));
        std::string lower = "v1150";
        EXPECT_EQ(get_env_var(*sh, lower), std::optional<std::string>("abcd"));
        EXPECT_EQ(lower, "V1150");
        EXPECT_EQ(set("NEW", "1"), 3);
        EXPECT_EQ(bytes(2209).substr(2189), z("V1199=abcd\0NEW=1\0\0\0\0", 20));
    });
}

TEST_F(Environment, EntriesAreNeverReadOrWrittenPastTheBlock) {
    in_process([&] {
        // A list without its terminator: the block ends it, and nothing fits any more.
        make(1, std::string(16, 'Q'));
        // The byte right behind a block of one paragraph is remembered, because a list-end search
        // or a write that ignored the block size would reach it.
        uint8_t after = memory.read8(GuestAddress{uint16_t(env + 1), 0});
        EXPECT_EQ(env_list_end(*sh, 0), 16);
        EXPECT_EQ(env_free_size(*sh, 0), 0);
        EXPECT_EQ(set("A", "1"), 0);
        EXPECT_EQ(memory.read8(GuestAddress{uint16_t(env + 1), 0}), after);
    });
}

}  // namespace
}  // namespace zorvane
