// The shell's start-up pieces: word boundaries and options of its command line, the
// command tail, and COMMAND.COM as the build writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/resident_layout.hpp"
#include "core/shell_core.hpp"
#include "core/shell_scan.hpp"
#include "kernel_fixture.hpp"

namespace zorvane {
namespace {

using namespace shell;

TEST(WordScan, WordEndsAndUnquoting) {
    struct Case {
        const char* text;
        const char* word;  // unquoted
        const char* rest;
    };
    const Case cases[] = {
        {"name/v", "name", "/v"},
        {"/A=1,2 x", "/A=1,2", " x"},
        {"/A/B", "/A", "/B"},
        {"a,b", "a", ",b"},
        {"\"a b\"c d", "a bc", " d"},
        {"ab\"c d", "abc d", ""},
        {"//x y", "//x", " y"},
    };
    for (const Case& c : cases) {
        const char* end = skip_word(c.text);
        EXPECT_EQ(unquote_copy(c.text, end), c.word) << c.text;
        EXPECT_STREQ(end, c.rest) << c.text;
    }
}

TEST(WordScan, OnOffAndKeywords) {
    struct Case {
        const char* text;
        int result;
    };
    const Case cases[] = {{"on", 2}, {"  ON  ", 2}, {"Off,", 3}, {"onx", 4}, {"on off", 4}, {"", 0}, {" ,; ", 0}};
    for (const Case& c : cases) EXPECT_EQ(parse_on_off(c.text), c.result) << c.text;
    EXPECT_EQ(parse_on_off(nullptr), 1);
}

struct ShellOptions : testing::KernelFixture {
    std::unique_ptr<Shell> sh;
    void SetUp() override {
        KernelFixture::SetUp();
        sh = std::make_unique<Shell>(*kernel);
        make_process(*sh, 0);
        // A resident block for may_exit: a swap area inside the process block.
        sh->resident.segment = sh->psp;
        sh->resident.swap_area = 0x200;
    }
    int scan(const char* text, const char** rest = nullptr) {
        const char* p = text;
        int status = scan_leading_options(*sh, p, shell_option_handler, nullptr);
        if (rest) *rest = p;
        return status;
    }
};

TEST_F(ShellOptions, TogglesNumbersAndStrings) {
    EXPECT_EQ(scan("/D /E:512 /LOW /msg /SWAP /F /! /Y"), OPT_OK);
    EXPECT_EQ(sh->skip_autoexec, 1);
    EXPECT_EQ(sh->requested_env_size, 512);
    EXPECT_EQ(sh->option_low, 1);
    EXPECT_EQ(sh->keep_messages, 1);
    EXPECT_EQ(sh->default_swap_mode, 1);
    EXPECT_EQ(sh->option_f, 1);
    EXPECT_EQ(sh->option_bang, 0);  // starts at 1
    EXPECT_EQ(sh->trace_mode, 1);
    EXPECT_EQ(scan("/-D /+LOW"), OPT_OK);
    EXPECT_EQ(sh->skip_autoexec, 0);
    EXPECT_EQ(sh->option_low, 1);
}

TEST_F(ShellOptions, PermanentShellWithAndWithoutAFile) {
    set_may_exit(*sh, 1);
    EXPECT_EQ(scan("/P"), OPT_OK);
    EXPECT_EQ(may_exit(*sh), 0);
    EXPECT_FALSE(sh->autoexec_name);
    EXPECT_EQ(scan("/P:\\START.BAT"), OPT_OK);
    EXPECT_EQ(sh->autoexec_name, std::optional<std::string>("\\START.BAT"));
}

TEST_F(ShellOptions, CommandOptionsStopTheScanAtTheirWord) {
    const char* rest = nullptr;
    EXPECT_EQ(scan("/D /Cdir /W", &rest), OPT_STOP_COMMAND);
    EXPECT_STREQ(rest, "/Cdir /W");
    EXPECT_EQ(sh->init_exit_code, 7);
    sh->init_exit_code = 0;
    EXPECT_EQ(scan("/K echo", &rest), OPT_STOP_COMMAND);
    EXPECT_EQ(sh->init_exit_code, 0);
    EXPECT_EQ(scan("/COPY", &rest), OPT_STOP_COMMAND);
    EXPECT_STREQ(rest, "/COPY");
}

TEST_F(ShellOptions, BadOptionsAreRefusedWithTheirMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"/LOWX", "String #1\r\n"}, {"/Q", "String #1\r\n"},     {"/MSGS", "String #1\r\n"},
        {"/+", "String #2\r\n"},    {"/D:1", "String #3\r\n"},   {"/E", "String #4\r\n"},
        {"/E:", "String #4\r\n"},   {"/E:12x", "String #5\r\n"}, {"/P:", ""},
    };
    for (const Case& c : cases) {
        console.output.clear();
        int status = scan(c.text);
        if (*c.message)
            EXPECT_EQ(status, OPT_FAILED) << c.text;
        else
            EXPECT_EQ(status, OPT_OK) << c.text;
        EXPECT_EQ(console.output, c.message) << c.text;
    }
}

TEST_F(ShellOptions, CommandTailOf127BytesIsIgnoredWithMessage75) {
    GuestAddress tail{sh->psp, psp::TAIL};
    memory.write8(tail, 127);
    memory.fill(tail.plus(1).linear(), 'x', 127);
    EXPECT_EQ(read_command_tail(*sh), "");
    EXPECT_EQ(console.output, "String #75\r\n");
    console.output.clear();
    memory.write8(tail, 126);
    EXPECT_EQ(read_command_tail(*sh), std::string(126, 'x'));
    EXPECT_EQ(console.output, "");
}

std::vector<uint8_t> read_command_com() {
    std::ifstream in(std::string(ZORVANE_SYSTEM_DIR) + "/COMMAND.COM", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint16_t word_at(const std::vector<uint8_t>& f, size_t at) { return uint16_t(f[at] | (f[at + 1] << 8)); }

TEST(CommandCom, ResidentDirectoryAndSwapAreaAsLoaded) {
    auto f = read_command_com();
    ASSERT_GT(f.size(), 0x300u);
    // The file is loaded at offset 100h; the directory follows the first jump.
    size_t dir = 4;
    EXPECT_EQ(word_at(f, dir + resident::DIR_MAGIC), resident::DIRECTORY_MAGIC);
    EXPECT_EQ(word_at(f, dir + resident::DIR_VERSION), resident::DIRECTORY_VERSION);
    size_t swap = word_at(f, dir + resident::DIR_SWAP_AREA) - 0x100u;
    EXPECT_EQ(f[swap + resident::MAY_EXIT], 0);
    EXPECT_EQ(f[swap + resident::FIRST_SWAP], 1);
    // The resident code follows the area directly: pending_break first.
    EXPECT_EQ(word_at(f, dir + resident::DIR_PENDING_BREAK) - 0x100u, swap + resident::SWAP_AREA_SIZE);
}

TEST(CommandCom, EndsWithTheId2ResourceTrailer) {
    auto f = read_command_com();
    ASSERT_GT(f.size(), 32u);
    size_t t = f.size() - 16;
    EXPECT_EQ(std::string(f.begin() + long(t) + 8, f.end()), "ZORVANE ");
    EXPECT_EQ(word_at(f, t), 16);  // size, low word
    EXPECT_EQ(word_at(f, t + 2), 0);
    EXPECT_EQ(word_at(f, t + 4), 2);  // id
    EXPECT_EQ(word_at(f, t + 6), 0);  // version
}

}  // namespace
}  // namespace zorvane
