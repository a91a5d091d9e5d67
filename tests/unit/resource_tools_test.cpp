// The build tools as the build runs them: make_catalogue refuses an incomplete or malformed
// message source, and a file composed by append_resource is read back by the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/resources.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/messages/resource_format.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

// Gives the exit code of the command, or -1 when it did not exit normally (ended by a signal, or
// not started), so a caller that expects 0 also fails then.
int run_tool(const std::string& command) {
    int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The command goes through the system's shell, so the quotes keep spaces in a temporary path from
// splitting it. The path itself must hold no single quote.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Binary mode keeps the bytes as given, and the stream closes on return, so a tool started next
// finds the whole file.
void write_text_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

TEST(ResourceTools, MakeCatalogueRefusesBadSources) {
    Machine pc;  // for its temporary directory
    struct Case {
        const char* what;
        std::string source;
    };
    const Case cases[] = {
        {"a message missing", "1 \"one\\n\"\n"},
        {"an unclosed string", "1 \"one\n"},
        {"a number twice", "1 \"a\"\n1 \"b\"\n"},
        {"a choice with an answer per key missing", "110 choice \"YN\" \"1\" \"?\"\n"},
        {"an unknown escape", "1 \"\\q\"\n"},
    };
    for (const Case& c : cases) {
        auto source = pc.dir() / "bad.txt";
        auto out = pc.dir() / "bad.bin";
        write_text_file(source, c.source);
        EXPECT_NE(
            run_tool(std::string(ZORVANE_MAKE_CATALOGUE_TOOL) + " " + quoted(source) + " " + quoted(out)), 0)
            << c.what;
        // The cases share one output name, so a file left behind by one of them would also show up
        // in those after it.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
}

TEST(ResourceTools, ComposedFileIsReadBack) {
    Machine pc;
    auto base = pc.dir() / "base.bin";
    auto reserved = pc.dir() / "reserved.bin";
    write_text_file(base, std::string(200, '\x90'));
    write_text_file(reserved, std::string(16, 'R'));
    // After the target and the base come groups of id, version and data file: 2 0 for the reserved
    // bytes, then 0 0 for the catalogue.
    std::string command = std::string(ZORVANE_APPEND_RESOURCE_TOOL) + " " + quoted(pc.dir() / "SHELL.COM") +
                          " " + quoted(base) + " 2 0 " + quoted(reserved) + " 0 0 '" +
                          ZORVANE_CATALOGUE_FILE + "'";
    ASSERT_EQ(run_tool(command), 0);
    // Here an id and a version stand without their data file, which must be refused.
    EXPECT_NE(run_tool(std::string(ZORVANE_APPEND_RESOURCE_TOOL) + " x " + quoted(base) + " 2 0"), 0);
    pc.run([&](Shell& sh) {
        sh.comspec_path = "C:\\SHELL.COM";
        std::vector<std::string> seen;
        // The walk meets the resource appended last first, so the catalogue comes before id 2.
        // Returning 0 lets it go on to the next one.
        walk_own_resources(sh, RESOURCE_ANY_ID, [&](const ResourceTrailer& t, ResourceStream&) {
            seen.push_back(std::to_string(t.id) + "/" + std::to_string(t.version) + "/" +
                           std::to_string(t.size));
            return 0;
        });
        ASSERT_EQ(seen.size(), 2u);
        // The catalogue's size changes with its messages, so just its id and version are compared.
        EXPECT_EQ(seen[0].substr(0, 4), "0/0/");
        EXPECT_EQ(seen[1], "2/0/16");
        auto m = fetch_message(sh, MSG_UNKNOWN_OPTION);
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->from_catalogue);
        EXPECT_NE(m->text.find("%s"), std::string::npos);
    });
    EXPECT_EQ(pc.console().output, "");
}

}  // namespace
}  // namespace zorvane::shell
