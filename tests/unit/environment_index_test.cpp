// The host-side index of an environment-format block: every entry a name can match is
// among its candidates, in block order, and an index patched after a change offers what
// one built afresh from the new bytes offers.
#include "shell/environment/environment_index.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zorvane {
namespace {

using shell::EnvironmentIndex;

std::span<const uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The list bytes of entries, with the 0 that ends the list, and its end.
struct List {
    std::string text;
    uint32_t end() const { return uint32_t(text.size() - 1); }
};

List list_of(const std::vector<std::string>& entries) {
    List l;
    for (const auto& e : entries) l.text += e + '\0';
    l.text += '\0';
    return l;
}

// Entry starts, found the way the block's walk finds them.
std::vector<uint32_t> starts(const List& l) {
    std::vector<uint32_t> out;
    for (uint32_t off = 0; off < l.end();) {
        out.push_back(off);
        off = uint32_t(l.text.find('\0', off)) + 1;
    }
    return out;
}

char ascii_up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// What a lookup of `name` can match, by the plain rule: the entry's byte at the name's
// length is "=" and the bytes before it equal the name without regard to ASCII case, or
// hold a byte of 80h or above (which a country's table may fold to anything) and no 0 or
// "=", which no letter of a name folds to.
std::vector<uint32_t> matchable(const List& l, const std::string& name) {
    std::vector<uint32_t> out;
    for (uint32_t off : starts(l)) {
        if (off + name.size() >= l.text.size() || l.text[off + name.size()] != '=') continue;
        bool same = true, high = false, inside = true;
        for (size_t i = 0; i < name.size(); ++i) {
            char c = l.text[off + i];
            high = high || uint8_t(c) >= 0x80;
            inside = inside && c != 0 && c != '=';
            same = same && ascii_up(c) == ascii_up(name[i]);
        }
        if (same || (high && inside)) out.push_back(off);
    }
    return out;
}

std::vector<uint32_t> candidates(const EnvironmentIndex& ix, const std::string& name) {
    std::string folded;
    for (char c : name) folded += ascii_up(c);
    std::vector<uint32_t> out;
    ix.for_each_candidate(folded, [&](uint32_t off) { out.push_back(off); });
    return out;
}

// Each matchable entry is a candidate, and the candidates come in block order.
void expect_covers(const EnvironmentIndex& ix, const List& l, const std::string& name) {
    auto want = matchable(l, name);
    auto got = candidates(ix, name);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end())) << name;
    for (uint32_t off : want)
        EXPECT_NE(std::find(got.begin(), got.end(), off), got.end()) << name << " at " << off;
}

TEST(EnvironmentIndex, CandidatesHoldEveryMatchInBlockOrder) {
    List l = list_of({"PATH=C:\\", "path=x", "Pa=1", "PATHS=2", "NOVALUE", "=empty", "P\x82TH=hi",
                      "PATH=again=x", "A=B=C", "pAtH=3"});
    EnvironmentIndex ix;
    ix.build(0x1234, 0x400, bytes(l.text), l.end());
    ASSERT_TRUE(ix.built());
    for (std::string name : {"PATH", "path", "Pa", "A", "", "NOVALUE", "PATHS", "Q", "P"})
        expect_covers(ix, l, name);
    // Entries of another ASCII name are not offered.
    auto got = candidates(ix, "PATH");
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 9, 44, 52, 71}));
}

TEST(EnvironmentIndex, AListRunningToTheBlockEndWithoutANameIsNotIndexed) {
    std::string text = "A=1";  // no 0 at all: the entry runs to the block end
    EnvironmentIndex ix;
    ix.build(0x1234, uint32_t(text.size()), bytes(text), uint32_t(text.size()));
    EXPECT_TRUE(ix.built());
    std::string nameless = "ABC";
    ix.build(0x1234, uint32_t(nameless.size()), bytes(nameless), uint32_t(nameless.size()));
    EXPECT_FALSE(ix.built());
}

// Random changes of the two shapes the shell patches, each compared with a fresh build.
TEST(EnvironmentIndex, PatchedIndexOffersWhatAFreshOneOffers) {
    std::mt19937 rng(20270101);
    const char* names[] = {"A", "a", "PATH", "Path", "X1", "x1", "LONGERNAME", "\x8EZ", "B"};
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> entries;
        for (int i = 0, n = int(rng() % 12); i < n; ++i)
            entries.push_back(std::string(names[rng() % 9]) + "=" + std::string(rng() % 5, 'v'));
        List l = list_of(entries);
        const uint32_t block = 4096;
        EnvironmentIndex ix;
        ix.build(0x2000, block, bytes(l.text), l.end());
        ASSERT_TRUE(ix.built());
        for (int step = 0; step < 20; ++step) {
            if (!entries.empty() && rng() % 2 == 0) {
                size_t k = rng() % entries.size();
                uint32_t offset = starts(l)[k];
                std::string name = entries[k].substr(0, entries[k].find('='));
                std::string grown = name + "=" + std::string(rng() % 7, 'w');
                int32_t delta = int32_t(grown.size()) - int32_t(entries[k].size());
                entries[k] = grown;
                l = list_of(entries);
                ASSERT_TRUE(ix.entry_resized(offset, delta, bytes(l.text)));
            } else {
                entries.push_back(std::string(names[rng() % 9]) + "=" + std::string(rng() % 4, 'n'));
                const uint32_t old_end = ix.end();
                l = list_of(entries);
                ASSERT_TRUE(ix.entry_appended(bytes(l.text).subspan(old_end)));
            }
            ASSERT_EQ(ix.end(), l.end());
            EnvironmentIndex fresh;
            fresh.build(0x2000, block, bytes(l.text), l.end());
            for (const char* name : names) {
                EXPECT_EQ(candidates(ix, name), candidates(fresh, name)) << name;
                expect_covers(ix, l, name);
            }
        }
    }
}

TEST(EnvironmentIndex, APatchOfAnotherShapeClearsTheIndex) {
    List l = list_of({"A=1", "B=2"});
    EnvironmentIndex ix;
    ix.build(0x2000, 256, bytes(l.text), l.end());
    List moved = list_of({"A=11", "B=2"});
    EXPECT_FALSE(ix.entry_resized(2, 1, bytes(moved.text)));  // not where an entry starts
    EXPECT_FALSE(ix.built());
    ix.build(0x2000, 256, bytes(l.text), l.end());
    EXPECT_FALSE(ix.entry_resized(0, 5, bytes(moved.text)));  // the bytes do not have that size
    EXPECT_FALSE(ix.built());
    ix.build(0x2000, 256, bytes(l.text), l.end());
    List grown = list_of({"A=1", "B=2", "C=3"});
    EXPECT_FALSE(ix.entry_appended(bytes(grown.text).subspan(l.end(), 3)));  // no 0 after the entry
    EXPECT_FALSE(ix.built());
    ix.build(0x2000, 256, bytes(l.text), l.end());
    EXPECT_TRUE(ix.entry_appended(bytes(grown.text).subspan(l.end())));
    EXPECT_EQ(ix.end(), grown.end());
}

}  // namespace
}  // namespace zorvane
