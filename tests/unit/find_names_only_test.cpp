// The kernel's names-only find first (find_record::NAMES_ONLY in CX's high byte): the same
// entries in the same order as a plain search, with their names and the attributes the
// listing gives, and no read-only bit, time, date or size; find next goes on in the same
// way. A plain search still reports everything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/file_names.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

std::vector<FindRecord> search(Shell& sh, uint16_t attributes) {
    std::vector<FindRecord> found;
    GuestAddress record = sh.scratch.plus(512);
    for (auto f = find_first(sh, "*.*", attributes, record); f; f = find_next(sh, record))
        found.push_back(*f);
    return found;
}

TEST(FindNamesOnly, SameEntriesWithoutTheFilesStatus) {
    Machine pc;
    std::ofstream(pc.dir() / "A.TXT") << "hello";
    std::ofstream(pc.dir() / "RO.TXT") << "read only";
    std::ofstream(pc.dir() / ".hid") << "h";
    std::filesystem::create_directory(pc.dir() / "SUB");
    ASSERT_EQ(chmod((pc.dir() / "RO.TXT").c_str(), 0444), 0);
    pc.run([&](Shell& sh) {
        const uint16_t all = file_attr::DIRECTORY | file_attr::HIDDEN;
        std::vector<FindRecord> full = search(sh, all);
        std::vector<FindRecord> names = search(sh, all | find_record::NAMES_ONLY);
        ASSERT_EQ(names.size(), full.size());
        ASSERT_GE(full.size(), 4u);
        bool saw_read_only = false;
        for (size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].name);
            EXPECT_EQ(names[i].name, full[i].name);
            EXPECT_EQ(names[i].attribute, full[i].attribute & ~file_attr::READ_ONLY);
            EXPECT_EQ(names[i].size, 0u);
            EXPECT_EQ(names[i].date, 0);
            EXPECT_EQ(names[i].time, 0);
            if (full[i].name == "A.TXT") {
                EXPECT_EQ(full[i].size, 5u);
            }
            if (full[i].name == "RO.TXT") saw_read_only = (full[i].attribute & file_attr::READ_ONLY) != 0;
            if (full[i].name == "SUB") {
                EXPECT_NE(names[i].attribute & file_attr::DIRECTORY, 0);
            }
        }
        EXPECT_TRUE(saw_read_only);
    });
}

}  // namespace
}  // namespace zorvane::shell
