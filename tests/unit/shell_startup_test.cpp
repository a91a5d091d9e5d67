// The shell's start-up pieces: word boundaries and options of its command line, the
// command tail, and COMMAND.COM as the build writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "resident/resident_layout.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/option_scanner.hpp"
#include "shell/dialogue/resources.hpp"
#include "shell/dialogue/variables.hpp"
#include "shell/environment/environment.hpp"
#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

// A slash ends a word, but slashes that open it belong to it: "/A/B" splits after "/A", while "//x
// y" keeps "//x". A comma ends a plain word ("a,b" gives "a") yet stays inside an option's value,
// as in "/A=1,2". Quotes join text across blanks and vanish in the copy, and an unclosed quote
// runs to the end of the line.
TEST(WordScan, WordEndsAndUnquoting) {
    struct Case {
        const char* text;
        const char* word;  // unquoted
        const char* rest;
    };
    const Case cases[] = {
        {"name/v", "name", "/v"}, {"/A=1,2 x", "/A=1,2", " x"}, {"/A/B", "/A", "/B"},
        {"a,b", "a", ",b"},       {"\"a b\"c d", "a bc", " d"}, {"ab\"c d", "abc d", ""},
        {"//x y", "//x", " y"},
    };
    for (const Case& c : cases) {
        const char* end = skip_word(c.text);
        EXPECT_EQ(unquote_copy(c.text, end), c.word) << c.text;
        EXPECT_STREQ(end, c.rest) << c.text;
    }
}

struct ShellOptions : test::MachineTest {
    // The shell's process, with a resident block for may_exit: a swap area inside the
    // process block.
    void in_process(const std::function<void()>& body) {
        MachineTest::in_process([&] {
            // The test program is ten bytes at 100h, so a swap area at 200h in its own segment
            // lies behind the code and far below the stack at FFFEh.
            sh->resident.segment = sh->psp;
            sh->resident.swap_area = 0x200;
            body();
        });
    }
    // Feeds the text to the real option handler with this shell's record. The scanner advances p
    // itself, so rest shows where it stopped. Results stay in sh->options between calls of one
    // body, and later scans build on earlier ones.
    OptionStatus scan(const char* text, const char** rest = nullptr) {
        const char* p = text;
        OptionStatus status =
            scan_leading_options(*sh, p,
                                 [this](DialogueContext&, std::string_view name, char letter, int sign,
                                        std::optional<std::string_view> value) {
                                     return shell_option_handler(*sh, name, letter, sign, value);
                                 });
        if (rest) *rest = p;
        return status;
    }
};

TEST_F(ShellOptions, TogglesNumbersAndStrings) {
    in_process([&] {
        EXPECT_EQ(scan("/D /E:512 /LOW /msg /SWAP /F /! /Y"), OptionStatus::Ok);
        EXPECT_EQ(sh->options.skip_autoexec, 1);
        EXPECT_EQ(sh->options.requested_env_size, 512);
        EXPECT_EQ(sh->options.option_low, 1);
        EXPECT_EQ(sh->options.keep_messages, 1);
        EXPECT_EQ(sh->options.default_swap_mode, 1);
        EXPECT_EQ(sh->options.option_f, 1);
        // A bare switch flips its flag, so this one, unlike the others, goes from 1 to 0.
        EXPECT_EQ(sh->options.option_bang, 0);  // starts at 1
        EXPECT_EQ(sh->session.trace_mode, 1);
        // A sign sets the flag instead of flipping it: /-D clears it, and /+LOW leaves the 1 from
        // the first scan at 1, where a flip would have given 0.
        EXPECT_EQ(scan("/-D /+LOW"), OptionStatus::Ok);
        EXPECT_EQ(sh->options.skip_autoexec, 0);
        EXPECT_EQ(sh->options.option_low, 1);
    });
}

TEST_F(ShellOptions, PermanentShellWithAndWithoutAFile) {
    in_process([&] {
        // Set to Yes first, so that the No below can only come from /P.
        set_may_exit(*sh, MayExit::Yes);
        EXPECT_EQ(scan("/P"), OptionStatus::Ok);
        EXPECT_EQ(may_exit(*sh), MayExit::No);
        EXPECT_FALSE(sh->options.autoexec_name);
        EXPECT_EQ(scan("/P:\\START.BAT"), OptionStatus::Ok);
        EXPECT_EQ(sh->options.autoexec_name, std::optional<std::string>("\\START.BAT"));
    });
}

// The rest pointer must come back at the slash of the command option, not behind it, so that the
// caller can still tell which option it was and take everything after it as the command. Options
// before it, such as /D here, are already applied.
TEST_F(ShellOptions, CommandOptionsStopTheScanAtTheirWord) {
    in_process([&] {
        const char* rest = nullptr;
        EXPECT_EQ(scan("/D /Cdir /W", &rest), OptionStatus::StopCommand);
        EXPECT_STREQ(rest, "/Cdir /W");
        EXPECT_EQ(sh->options.init_exit_code, 7);
        // Cleared so that the next check shows /K leaving the exit code alone, where /C had set it
        // to 7.
        sh->options.init_exit_code = 0;
        EXPECT_EQ(scan("/K echo", &rest), OptionStatus::StopCommand);
        EXPECT_EQ(sh->options.init_exit_code, 0);
        // Letters joined to the C do not make an unknown switch: this stops the scan as /C does,
        // whereas /LOWX is refused as a whole word.
        EXPECT_EQ(scan("/COPY", &rest), OptionStatus::StopCommand);
        EXPECT_STREQ(rest, "/COPY");
    });
}

TEST_F(ShellOptions, BadOptionsAreRefusedWithTheirMessage) {
    in_process([&] {
        struct Case {
            const char* text;
            const char* message;
        };
        // An empty message marks text that must be accepted: "/P:" with nothing after the colon is
        // fine, while "/E:" is not. 70000 counts as no number because it exceeds 65535, the
        // largest 16-bit value, and 12x because of what follows its digits.
        const Case cases[] = {
            {"/LOWX", "Invalid switch - /LOWX\r\n"},         {"/Q", "Invalid switch - /Q\r\n"},
            {"/MSGS", "Invalid switch - /MSGS\r\n"},         {"/+", "Invalid option word - /+\r\n"},
            {"/D:1", "Switch /D does not take a value\r\n"}, {"/E", "Switch /E requires a value\r\n"},
            {"/E:", "Switch /E requires a value\r\n"},       {"/E:12x", "Switch /E requires a number\r\n"},
            {"/E:70000", "Switch /E requires a number\r\n"}, {"/P:", ""},
        };
        for (const Case& c : cases) {
            console.output.clear();
            OptionStatus status = scan(c.text);
            if (*c.message)
                EXPECT_EQ(status, OptionStatus::Failed) << c.text;
            else
                EXPECT_EQ(status, OptionStatus::Ok) << c.text;
            EXPECT_EQ(console.output, c.message) << c.text;
        }
    });
}

TEST_F(ShellOptions, CommandTailOf127BytesIsIgnoredWithMessage75) {
    in_process([&] {
        GuestAddress tail{sh->psp, psp::TAIL};
        memory.write8(tail, 127);
        // The text fills 81h to FFh, exactly the rest of the 256-byte PSP, so the program code at
        // 100h stays untouched.
        memory.fill(tail.plus(1).linear(), 'x', 127);
        EXPECT_EQ(read_command_tail(*sh), "");
        EXPECT_EQ(console.output, "Command line longer than 126 characters ignored\r\n");
        console.output.clear();
        // Only the count byte changes and all 127 characters remain in memory, so the result of
        // 126 shows that the length is taken from the count.
        memory.write8(tail, 126);
        EXPECT_EQ(read_command_tail(*sh), std::string(126, 'x'));
        EXPECT_EQ(console.output, "");
    });
}

// A file that cannot be opened yields an empty vector, not an error, so callers must check the
// size before they index into it.
std::vector<uint8_t> read_command_com() {
    std::ifstream in(std::string(ZORVANE_SYSTEM_DIR) + "/COMMAND.COM", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a little-endian word: bytes 34h 12h give 1234h. There is no bounds check, so at + 1 must
// lie inside the file.
uint16_t word_at(const std::vector<uint8_t>& f, size_t at) { return uint16_t(f[at] | (f[at + 1] << 8)); }

TEST(CommandCom, ResidentDirectoryAndSwapAreaAsLoaded) {
    auto f = read_command_com();
    ASSERT_GT(f.size(), 0x300u);
    // The file is loaded at offset 100h; the word after the first jump gives the directory,
    // which lies behind the resident code (it is read only at start-up).
    size_t dir = word_at(f, resident::DIRECTORY_POINTER - 0x100u) - 0x100u;
    EXPECT_EQ(word_at(f, dir + resident::DIR_MAGIC), resident::DIRECTORY_MAGIC);
    EXPECT_EQ(word_at(f, dir + resident::DIR_VERSION), resident::DIRECTORY_VERSION);
    // Directory entries are offsets in the loaded segment; taking off 100h turns them into
    // positions in the file.
    size_t swap = word_at(f, dir + resident::DIR_SWAP_AREA) - 0x100u;
    EXPECT_EQ(f[swap + resident::MAY_EXIT], 0);
    EXPECT_EQ(f[swap + resident::FIRST_SWAP], 1);
    // The resident code follows the area, and every handler and the entry of the swapped run
    // lie before the end of the resident part; the shell's way in lies in the image.
    size_t resident_end = word_at(f, dir + resident::DIR_RESIDENT_END) - 0x100u;
    EXPECT_GT(word_at(f, dir + resident::DIR_PENDING_BREAK) - 0x100u, swap + resident::SWAP_AREA_SIZE - 1);
    // The subtraction is unsigned, so a field left at 0 wraps to a huge value and fails the
    // comparison instead of passing as a low address.
    for (uint16_t field :
         {resident::DIR_PENDING_BREAK, resident::DIR_CTRL_C_HANDLER, resident::DIR_CHILD_CTRL_C_HANDLER,
          resident::DIR_CRITICAL_ERROR_HANDLER, resident::DIR_RESIDENT_TERMINATE,
          resident::DIR_ENTER_SWAP_STUB, resident::DIR_XMS_CALL})
        EXPECT_LT(word_at(f, dir + field) - 0x100u, resident_end) << field;
    EXPECT_GE(word_at(f, dir + resident::DIR_SWAP_CALL) - 0x100u, resident_end);
    EXPECT_LT(dir, f.size());
    EXPECT_GE(dir, resident_end);
}

// From the end backwards: the Fail-at-once handler image (id 1 version 0), the interactive
// one (id 1 version 3), the 16 bytes of id 2 and the catalogue (id 0).
TEST(CommandCom, EndsWithTheHandlerImagesThenId2ThenTheCatalogue) {
    auto f = read_command_com();
    struct Expected {
        uint16_t id, version;
    };
    const Expected chain[] = {{1, 0}, {1, 3}, {2, 0}, {0, 0}};
    size_t end = f.size();
    std::vector<std::vector<uint8_t>> data;
    // Each piece is its data followed by a 16-byte trailer: size at 0, id at 4, version at 6 and
    // the signature at 8. The data starts size bytes before the trailer, and that start is the end
    // of the piece before. With 33 data bytes in the last piece, the next end is 49 bytes before
    // the end of the file.
    for (const Expected& e : chain) {
        // Must stop the test here: with fewer than 16 bytes left, the unsigned subtraction below
        // would wrap and the reads would leave the vector.
        ASSERT_GE(end, 16u);
        size_t t = end - 16;
        EXPECT_EQ(std::string(f.begin() + long(t) + 8, f.begin() + long(t) + 16), "ZORVANE ");
        uint32_t size = uint32_t(word_at(f, t) | (word_at(f, t + 2) << 16));
        EXPECT_EQ(word_at(f, t + 4), e.id);
        EXPECT_EQ(word_at(f, t + 6), e.version);
        // Guards the iterators below, since a size larger than what precedes the trailer would
        // point before the start of the file.
        ASSERT_LE(size, t);
        data.emplace_back(f.begin() + long(t - size), f.begin() + long(t));
        end = t - size;
    }
    // The pieces were collected from the back, so data[0] is the last one in the file. Its 33
    // bytes are 26 zeros, one word and five bytes of code.
    const std::vector<uint8_t>& fail = data[0];
    ASSERT_EQ(fail.size(), 33u);
    for (size_t i = 0; i < 26; ++i) EXPECT_EQ(fail[i], 0) << i;
    // The word holds an offset within the image: the code starts at 28 with the two bytes of stc
    // and retf, so 30 is where mov al,3 begins.
    EXPECT_EQ(word_at(fail, 26), 30);
    const std::vector<uint8_t> fail_code = {0xF9, 0xCB, 0xB0, 0x03, 0xCF};  // stc retf; mov al,3 iret
    EXPECT_EQ(std::vector<uint8_t>(fail.begin() + 28, fail.end()), fail_code);
    const std::vector<uint8_t>& interactive = data[1];
    ASSERT_GT(interactive.size(), 30u);
    EXPECT_EQ(word_at(interactive, 26), 30);
    EXPECT_EQ(interactive[28], 0xF9);
    EXPECT_EQ(interactive[29], 0xCB);
    std::string texts(interactive.begin(), interactive.end());
    // The length is given because the text holds NULs and would otherwise end at the first one: 9
    // + 8 + 8 + 7 = 32 bytes. The search thus also fixes the order of the four words and that
    // nothing stands between them.
    EXPECT_NE(texts.find(std::string("(I)gnore\0(R)etry\0(A)bort\0(F)ail\0", 32)), std::string::npos);
    EXPECT_EQ(data[2], std::vector<uint8_t>(16, 0));
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

// Start-up run on a process that holds the real COMMAND.COM image, as the start stub leaves it.
struct ShellInit : test::MachineTest {
    Shell* process = nullptr;   // the test body's process, whose handles the shell takes over
    std::unique_ptr<Shell> sh;  // the shell under test: a record of its own, not the process's
    uint16_t env = 0;

    // Runs the body in a process; each start() in it prepares a shell to start there.
    void in_process(const std::function<void()>& body) {
        // Calls the machine directly, not MachineTest::in_process, because that one would set the
        // base fixture's sh, which the member of the same name hides here.
        pc.run([&](Shell& s) {
            process = &s;
            body();
            // start() leaves its own block as the current process, with a made-up parent; the
            // program's final INT 21h must end the real process instead.
            kernel.set_current_psp(s.psp);  // the body's process ends as itself
        });
    }

    // Builds by hand what the loader and the start stub would leave: file on disk, environment,
    // PSP, image at 100h, handles and the resident offsets. It may be called again in one body and
    // then replaces the shell record and clears the console. The environment content must fit 32
    // bytes and the tail the PSP.
    void start(const std::string& tail, const std::string& env_content) {
        auto image = read_command_com();
        ASSERT_GT(image.size(), 0x100u);
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before the shell opens it.
        std::ofstream(drive_c / "COMMAND.COM", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        console.output.clear();
        env = allocate(2);
        memory.fill(uint32_t(env) << 4, 0, 32);
        memory.copy_to_guest(
            GuestAddress{env, 0},
            std::span(reinterpret_cast<const uint8_t*>(env_content.data()), env_content.size()));
        sh = std::make_unique<Shell>(MachinePort(memory, cpu), internal_commands());
        // The block holds the PSP, the whole file and the scratch buffer behind the image.
        uint16_t block = allocate(uint16_t((0x100 + image.size() + 1024 + 15) / 16));
        sh->psp = block;
        memory.fill(uint32_t(block) << 4, 0, 0x100);
        memory.copy_to_guest(GuestAddress{block, 0x100}, image);
        memory.write16(GuestAddress{block, psp::ENVIRONMENT}, env);
        // This parent and the terminate address below are recognisable values, not real ones; the
        // tests look for them in the swap area and again after clean-up.
        memory.write16(GuestAddress{block, psp::PARENT}, 0x1234);
        memory.write32(GuestAddress{block, psp::TERMINATE_VECTOR}, 0x56780042);
        memory.write8(GuestAddress{block, psp::TAIL}, uint8_t(tail.size()));
        memory.copy_to_guest(GuestAddress{block, psp::TAIL + 1},
                             std::span(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()));
        // The shell's own PSP takes over the process's standard handles and becomes the
        // current process.
        kernel.set_current_psp(process->psp);
        for (uint16_t h = 0; h < 20; ++h)
            memory.write8(GuestAddress{block, uint16_t(psp::HANDLES + h)},
                          memory.read8(GuestAddress{process->psp, uint16_t(psp::HANDLES + h)}));
        // The table's size and far pointer have to name the new PSP's own copy before it becomes
        // the current process, as DOS finds a process's handles through these two fields.
        memory.write16(GuestAddress{block, psp::HANDLE_COUNT}, psp::DEFAULT_HANDLES);
        memory.write32(GuestAddress{block, psp::HANDLE_TABLE},
                       far_pointer_value(GuestAddress{block, psp::HANDLES}));
        kernel.set_current_psp(block);
        // allocate() without an owner makes a block own itself, so the environment has to be
        // handed to the shell's process explicitly.
        kernel.arena().set_owner(env, block);
        ResidentBlock& r = sh->resident;
        // Read from the loaded image, so these offsets are used as they stand, without the 100h
        // taken off for positions in the file.
        uint16_t dir = memory.read16(GuestAddress{block, resident::DIRECTORY_POINTER});
        auto word = [&](uint16_t off) { return memory.read16(GuestAddress{block, uint16_t(dir + off)}); };
        r.segment = block;
        r.swap_area = word(resident::DIR_SWAP_AREA);
        r.pending_break = word(resident::DIR_PENDING_BREAK);
        r.ctrl_c_handler = word(resident::DIR_CTRL_C_HANDLER);
        r.child_ctrl_c_handler = word(resident::DIR_CHILD_CTRL_C_HANDLER);
        r.critical_error_handler = word(resident::DIR_CRITICAL_ERROR_HANDLER);
        r.resident_terminate = word(resident::DIR_RESIDENT_TERMINATE);
        r.image_end = word(resident::DIR_IMAGE_END);
        // The scratch buffer starts where the image ends; its 1024 bytes are the ones added to the
        // block's size above.
        sh->scratch = GuestAddress{block, r.image_end};
        sh->scratch_size = 1024;
    }

    // Follows the PSP's pointer instead of env, because start-up may move the environment. It
    // returns 64 raw bytes with their NULs, so that terminators can be compared too.
    std::string environment_text() {
        uint16_t seg = memory.read16(GuestAddress{sh->psp, psp::ENVIRONMENT});
        std::string out;
        for (uint16_t i = 0; i < 64; ++i) out.push_back(char(memory.read8(GuestAddress{seg, i})));
        return out;
    }
};

TEST_F(ShellInit, RecordsComspecLinksTheProcessAndRunsTheCommand) {
    in_process([&] {
        // One variable, the empty string that ends the list, the word 1 and the program's path, as
        // DOS lays out an environment: 4 + 1 + 2 + 15 = 22 bytes.
        start(" /C rem", std::string("A=1\0\0\1\0C:\\COMMAND.COM\0", 22));
        EXPECT_EQ(shell_init(*sh), 7);
        EXPECT_EQ(sh->comspec_path, std::optional<std::string>("C:\\COMMAND.COM"));
        std::string e = environment_text();
        // Byte 26 ends COMSPEC, 27 ends the list, and the zeros at 28 and 29 show that the old
        // count word and program path were not carried over.
        EXPECT_EQ(e.substr(0, 30), std::string("A=1\0COMSPEC=C:\\COMMAND.COM\0\0\0\0", 30));
        uint16_t seg = memory.read16(GuestAddress{sh->psp, psp::ENVIRONMENT});
        EXPECT_GE(env_free_size(*sh, seg), 256 - 23);  // moved to a block with 256 free, then COMSPEC
        // The shell becomes its own parent, and the real one is kept in the swap area until
        // shell_cleanup puts it back.
        EXPECT_EQ(memory.read16(GuestAddress{sh->psp, psp::PARENT}), sh->psp);
        EXPECT_EQ(memory.read16(sh->resident.swap(resident::SAVED_PARENT_PSP)), 0x1234);
        EXPECT_EQ(memory.read32(sh->resident.swap(resident::SAVED_TERMINATE_ADDRESS)), 0x56780042u);
        EXPECT_EQ(memory.read32(GuestAddress{sh->psp, psp::TERMINATE_VECTOR}),
                  far_pointer_value(GuestAddress{sh->psp, sh->resident.resident_terminate}));
        EXPECT_EQ(memory.read32(GuestAddress{0, 0x23 * 4}),
                  far_pointer_value(GuestAddress{sh->psp, sh->resident.ctrl_c_handler}));
        EXPECT_EQ(may_exit(*sh), MayExit::Yes);
        EXPECT_EQ(memory.read32(sh->resident.swap(resident::EXEC_TAIL)),
                  far_pointer_value(GuestAddress{sh->psp, 0x80}));
        EXPECT_EQ(console.output, "\r\n");  // the line break after the command

        shell_cleanup(*sh);
        EXPECT_EQ(memory.read16(GuestAddress{sh->psp, psp::PARENT}), 0x1234);
        EXPECT_EQ(memory.read32(GuestAddress{sh->psp, psp::TERMINATE_VECTOR}), 0x56780042u);
    });
}

TEST_F(ShellInit, WithoutItsOwnFileTheShellCannotStart) {
    in_process([&] {
        // start() has put COMMAND.COM on the drive, yet the path behind the environment names
        // another file: the shell must give up with 1 and not fall back on the one that exists.
        start(" /C rem", std::string("\0\1\0C:\\NOWHERE.COM\0", 18));
        EXPECT_EQ(shell_init(*sh), 1);
        EXPECT_NE(console.output.find("Zorvane executable not found."), std::string::npos);
    });
}

TEST_F(ShellInit, TheFirstParameterNamesTheShellFile) {
    in_process([&] {
        // Three zeros are an empty environment with a count of 0, so no program path is there and
        // the first parameter has to supply it.
        start(" C:\\COMMAND.COM /C rem", std::string("\0\0\0", 3));
        EXPECT_EQ(shell_init(*sh), 7);
        EXPECT_EQ(sh->comspec_path, std::optional<std::string>("C:\\COMMAND.COM"));
        start(" C:\\MISSING.COM /C rem", std::string("\0\0\0", 3));
        EXPECT_EQ(shell_init(*sh), 1);
        // Without the named file there is no catalogue: its notice, then message 60 by number.
        const std::string refusal = "\r\n\a[Could not load STRINGS resource.]\r\nString #60\r\n";
        EXPECT_EQ(console.output.substr(0, refusal.size()), refusal);
    });
}

TEST_F(ShellInit, AShellStartedFromItsSwpTwinRecordsTheComNameAndReadsTheTwin) {
    in_process([&] {
        start(" C:\\COMMAND.SWP /C rem", std::string("\0\0\0", 3));
        // Has to come after start(), which writes the COMMAND.COM copied here, and before
        // shell_init, which looks for the twin.
        std::filesystem::copy_file(drive_c / "COMMAND.COM", drive_c / "COMMAND.SWP");
        EXPECT_EQ(shell_init(*sh), 7);
        EXPECT_EQ(sh->comspec_path, std::optional<std::string>("C:\\COMMAND.COM"));
        // Index of the extension's first letter: "C:\COMMAND." is 11 characters long, so the S of
        // SWP stands at 11.
        EXPECT_EQ(sh->swp_extension_offset, 11);
        EXPECT_EQ(shell_resource_file(*sh), "C:\\COMMAND.SWP");
        // The choice is made afresh at each call: once the twin is gone, the same record leads to
        // the COM file.
        std::filesystem::remove(drive_c / "COMMAND.SWP");
        EXPECT_EQ(shell_resource_file(*sh), "C:\\COMMAND.COM");
    });
}

}  // namespace
}  // namespace zorvane
