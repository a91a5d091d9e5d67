// The resource walk and the message catalogue: the catalogue tool's output loaded by the
// shell, the fallback texts, and damaged or missing catalogues.
#include "shell/dialogue/catalogue.hpp"

#include <gtest/gtest.h>

#include "platform/dos/layout/mcb.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include "shell/dialogue/resources.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/messages/resource_format.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;
using test::MachineOptions;

// Expected in front of the first fallback text only, even when several messages follow in the same
// shell.
const std::string NOTICE = "\r\n\a[Could not load STRINGS resource.]\r\n";

std::vector<uint8_t> program_image() { return std::vector<uint8_t>(300, 0x90); }

// A count of 0 leaves the number of entries to the texts: a lone text 3 gives four entries, 0 to
// 3. A larger count adds entries without text. EXPECT is used since ASSERT needs a function that
// returns void, so a failed build goes on with an empty vector.
std::vector<uint8_t> catalogue_of(const MessageTexts& texts, uint16_t count = 0) {
    auto c = build_catalogue(texts, count);
    EXPECT_TRUE(c);
    return c.value_or(std::vector<uint8_t>{});
}

// The resources are appended in the order given, so the last one in the list lies at the end of
// the file and is the first one a walk visits.
std::vector<uint8_t> with_resources(
    std::vector<std::tuple<uint16_t, uint16_t, std::vector<uint8_t>>> resources) {
    auto image = program_image();
    for (auto& [id, version, data] : resources) append_resource(image, id, version, data);
    return image;
}

std::string read_host_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs body in a shell whose own file is SHELL.COM with the given bytes.
std::string run_with_file(const std::vector<uint8_t>& file, const std::function<void(Shell&)>& body,
                          MachineOptions options = {}) {
    Machine pc(options);
    pc.write_file("SHELL.COM", file);
    pc.run([&](Shell& sh) {
        // The loader finds the shell's own file through this path, so it has to be set before the
        // body asks for a message.
        sh.comspec_path = "C:\\SHELL.COM";
        body(sh);
    });
    return pc.console().output;
}

TEST(ResourceWalk, VisitsNewestFirstAndStopsAtDamage) {
    std::vector<uint8_t> a(5, 'a'), b(7, 'b'), c(3, 'c');
    auto file = with_resources({{2, 0, a}, {0, 4, b}, {2, 1, c}});
    run_with_file(file, [&](Shell& sh) {
        std::vector<std::string> seen;
        auto record = [&](const ResourceTrailer& t, ResourceStream& s) {
            // The trailer's size tells how many bytes the stream holds for this resource, so the
            // buffer is sized from it before the read.
            std::string data(t.size, '\0');
            s.read(std::span(reinterpret_cast<uint8_t*>(data.data()), data.size()));
            seen.push_back(std::to_string(t.id) + "/" + std::to_string(t.version) + ":" + data);
            // Zero asks the walk to go on to the next older resource.
            return 0;
        };
        EXPECT_EQ(walk_own_resources(sh, RESOURCE_ANY_ID, record), 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"2/1:ccc", "0/4:bbbbbbb", "2/0:aaaaa"}));
        seen.clear();
        EXPECT_EQ(walk_own_resources(sh, 2, record), 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"2/1:ccc", "2/0:aaaaa"}));
        // A non-zero callback result ends the walk with that value.
        int calls = 0;
        // Two resources have id 2, so a single call shows that the result 7 ended the walk before
        // the older one.
        EXPECT_EQ(walk_own_resources(
                      sh, 2, [&](const ResourceTrailer&, ResourceStream&) { return ++calls == 1 ? 7 : 0; }),
                  7);
        EXPECT_EQ(calls, 1);
        // A file that can't be opened gives -1, unlike a file without matching resources, which
        // gives 0.
        EXPECT_EQ(resource_walk(sh, "C:\\NOSUCH.COM", RESOURCE_ANY_ID, record), -1);
        EXPECT_EQ(resource_walk(sh, "", RESOURCE_ANY_ID, record), -1);
    });
}

TEST(ResourceWalk, EdgesOfTheFile) {
    Machine pc;
    pc.write_file("TINY.COM", std::vector<uint8_t>(10, 'x'));
    pc.write_file("NONE.COM", program_image());
    // A resource whose data starts at offset 0 of the file.
    std::vector<uint8_t> whole;
    append_resource(whole, 0, 0, std::vector<uint8_t>(20, 'w'));
    pc.write_file("WHOLE.COM", whole);
    // A trailer that claims more data than lies before it, after a good one.
    auto liar = program_image();
    // The image has 300 bytes and the trailer claims 301, so its data would start one byte before
    // the file.
    auto t = encode_trailer({uint32_t(liar.size() + 1), 2, 0});
    liar.insert(liar.end(), t.begin(), t.end());
    // The good resource is appended last and so is visited first; the walk then meets the false
    // trailer and ends with 0, not with an error.
    append_resource(liar, 1, 0, std::vector<uint8_t>(4, 'g'));
    pc.write_file("LIAR.COM", liar);
    pc.run([&](Shell& sh) {
        int visits = 0;
        auto count = [&](const ResourceTrailer&, ResourceStream&) { return ++visits, 0; };
        EXPECT_EQ(resource_walk(sh, "C:\\TINY.COM", RESOURCE_ANY_ID, count), 0);
        EXPECT_EQ(resource_walk(sh, "C:\\NONE.COM", RESOURCE_ANY_ID, count), 0);
        EXPECT_EQ(visits, 0);
        EXPECT_EQ(resource_walk(sh, "C:\\WHOLE.COM", RESOURCE_ANY_ID, count), 0);
        EXPECT_EQ(visits, 1);
        visits = 0;
        EXPECT_EQ(resource_walk(sh, "C:\\LIAR.COM", RESOURCE_ANY_ID, count), 0);
        EXPECT_EQ(visits, 1);  // the good one after the damage is still found
    });
}

// The catalogue tool and the loader check each other: every message of the shell's source
// comes back from the catalogue the build made, byte for byte.
TEST(Catalogue, BuiltCatalogueHoldsEveryMessage) {
    MessageSourceError error;
    auto texts = parse_message_source(read_host_file(ZORVANE_MESSAGE_SOURCE), &error);
    ASSERT_TRUE(texts) << "line " << error.line << ": " << error.what;
    std::string built = read_host_file(ZORVANE_CATALOGUE_FILE);
    ASSERT_GE(built.size(), CATALOGUE_HEADER_SIZE);
    std::vector<uint8_t> data(built.begin(), built.end());
    std::string out =
        run_with_file(with_resources({{2, 0, std::vector<uint8_t>(16, 0)}, {0, 0, data}}), [&](Shell& sh) {
            ASSERT_NE(load_catalogue(sh), 0);
            EXPECT_EQ(sh.catalogue.catalogue_count, MESSAGE_COUNT);
            for (const MessageEntry& entry : MESSAGES) {
                uint16_t number = entry.number;
                auto m = fetch_message(sh, number);
                ASSERT_TRUE(m) << number;
                EXPECT_TRUE(m->from_catalogue) << number;
                EXPECT_EQ(m->text, texts->at(number)) << number;
                EXPECT_FALSE(m->text.empty()) << number;
            }
            // Unused numbers have no text: their fallback.
            auto unused = fetch_message(sh, 199);
            ASSERT_TRUE(unused);
            EXPECT_FALSE(unused->from_catalogue);
            // Fetched texts end in a bare LF. The CR seen in the console output of the other tests
            // is added on printing.
            EXPECT_EQ(unused->text, "String #199\n");
        });
    // Even a fallback for a single unused number must not bring up the load notice, because the
    // catalogue itself is good.
    EXPECT_EQ(out.find("[Could not load"), std::string::npos);
}

TEST(Catalogue, MessagesWithArgumentsOnTheirStreams) {
    MessageTexts texts{
        {1, "Invalid switch - /%s\n"}, {17, "Insufficient memory\n"}, {20, "Line %lu of %s\n"}};
    auto file = with_resources({{0, 0, catalogue_of(texts)}});
    std::string out = run_with_file(file, [&](Shell& sh) {
        error_message(sh, 1, "Q");
        // 70000 does not fit in 16 bits, so a value cut to a word would show as 4464.
        print_message(sh, 20, uint32_t(70000), std::string("A.BAT"));
        print_message(sh, 20);  // arguments missing: the directives stay as written
    });
    EXPECT_EQ(out, "Invalid switch - /Q\r\nLine 70000 of A.BAT\r\nLine %lu of %s\r\n");
}

TEST(Catalogue, WithoutCatalogueEveryMessageFallsBack) {
    std::string out = run_with_file(program_image(), [&](Shell& sh) {
        print_message(sh, 5);
        error_message(sh, 20, uint32_t(3), "X.BAT");
        // Number 17 has a fallback text of its own in place of the usual "String #" form.
        print_message(sh, 17);
        EXPECT_EQ(sh.catalogue.catalogue_segment, 0);
        // The loading mark must be cleared after a failed load as well as after a good one.
        EXPECT_FALSE(sh.catalogue.catalogue_loading);
    });
    EXPECT_EQ(out, NOTICE + "String #5\r\nString #20\r\nOut of memory!\r\n");
}

TEST(Catalogue, DamagedCataloguesFallBackWithTheNotice) {
    MessageTexts texts{{3, "three\n"}};
    auto good = catalogue_of(texts);
    // Bytes 22 and 23 hold the number of entries and bytes 24 and 25 the size of the text area,
    // both low byte first. Everything else stays as built, so only the changed counts can be the
    // reason for a refusal.
    auto with_count = [&](uint16_t n, uint16_t t) {
        auto c = good;
        c[22] = uint8_t(n);
        c[23] = uint8_t(n >> 8);
        c[24] = uint8_t(t);
        c[25] = uint8_t(t >> 8);
        return c;
    };
    auto wrong_signature = good;
    wrong_signature[0] = 'X';
    auto truncated = with_resources({{0, 0, good}});
    // The last 5 bytes belong to the trailer at the end of the file, so the walk has nothing whole
    // to start from.
    truncated.resize(truncated.size() - 5);
    auto chain_before_file = program_image();
    // The trailer claims 400 bytes of data where only 300 lie before it.
    auto t = encode_trailer({uint32_t(chain_before_file.size() + 100), 0, 0});
    chain_before_file.insert(chain_before_file.end(), t.begin(), t.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Each case has to be refused as a whole. With 500 entries of 4 bytes the index alone would
    // take 2000 bytes, far more than the resource has. The 20-byte resource ends before the counts
    // at byte 22. The last case holds a perfect catalogue under an id that is not the catalogue's.
    const Case cases[] = {
        {"wrong signature", with_resources({{0, 0, wrong_signature}})},
        {"count larger than the resource", with_resources({{0, 0, with_count(500, 6)}})},
        {"text area larger than the resource", with_resources({{0, 0, with_count(4, 900)}})},
        {"text area reaching into the trailer",
         with_resources({{0, 0, with_count(4, uint16_t(good[24] + 10))}})},
        {"resource smaller than a header",
         with_resources({{0, 0, std::vector<uint8_t>(good.begin(), good.begin() + 20)}})},
        {"empty catalogue", with_resources({{0, 0, with_count(0, 0)}})},
        {"truncated file", truncated},
        {"chain pointing before the file", chain_before_file},
        {"only other ids", with_resources({{2, 0, good}})},
    };
    for (const Case& c : cases) {
        std::string out = run_with_file(c.file, [&](Shell& sh) {
            print_message(sh, 3);
            // The second message shows that the notice appears once, while the fallback text is
            // given each time.
            print_message(sh, 3);
            EXPECT_EQ(sh.catalogue.catalogue_segment, 0) << c.what;
            EXPECT_TRUE(sh.catalogue.catalogue_failure_shown) << c.what;
        });
        EXPECT_EQ(out, NOTICE + "String #3\r\nString #3\r\n") << c.what;
    }
}

TEST(Catalogue, ValidOlderResourceAfterABadOne) {
    MessageTexts texts{{3, "three\n"}};
    auto good = catalogue_of(texts);
    auto bad = good;
    bad[5] = '?';
    // The damaged catalogue is the newer one and is met first. Refusing it must not end the walk,
    // and since the older one then loads, no notice is expected.
    std::string out =
        run_with_file(with_resources({{0, 0, good}, {0, 0, bad}}), [&](Shell& sh) { print_message(sh, 3); });
    EXPECT_EQ(out, "three\r\n");
}

TEST(Catalogue, EntriesWithoutTextOrOutsideTheCatalogue) {
    MessageTexts texts{{1, "one\n"}, {3, "three\n"}, {4, "four\n"}};
    // Six entries, numbers 0 to 5, though the highest text is 4. That leaves 2 and 5 inside the
    // index without a text.
    auto c = catalogue_of(texts, 6);
    // Entry 4 made to reach beyond the text area.
    size_t e4 = CATALOGUE_HEADER_SIZE + 4 * 4;
    c[e4 + 2] = 0xF0;
    c[e4 + 3] = 0x00;
    // Entry 3 without its terminating zero within its length: the text is still bounded.
    size_t e3 = CATALOGUE_HEADER_SIZE + 4 * 3;
    // The length counts the terminating zero, so one less still covers all of "three\n" and the
    // message is expected unharmed.
    c[e3 + 2] = uint8_t(c[e3 + 2] - 1);
    std::string out = run_with_file(with_resources({{0, 0, c}}), [&](Shell& sh) {
        print_message(sh, 1);
        print_message(sh, 2);  // length 0
        print_message(sh, 3);
        print_message(sh, 4);
        print_message(sh, 6);  // one past the last
        print_message(sh, 60000);
        print_message(sh, 17);  // not held: "Out of memory!"
    });
    // There is no load notice here: a bad or missing entry falls back alone and the rest of the
    // catalogue stays in use.
    EXPECT_EQ(out,
              "one\r\nString #2\r\nthree\r\nString #4\r\nString #6\r\nString #60000\r\nOut of memory!\r\n");
}

TEST(Catalogue, ReleaseAndReload) {
    MessageTexts texts{{3, "three\n"}};
    Machine pc;
    pc.write_file("SHELL.COM", with_resources({{0, 0, catalogue_of(texts)}}));
    pc.run([&](Shell& sh) {
        sh.comspec_path = "C:\\SHELL.COM";
        uint16_t first = load_catalogue(sh);
        ASSERT_NE(first, 0);
        // The block is the shell's, named like its own, and holds index then texts.
        EXPECT_EQ(sh.memory().read16(mcb::of_block(first, mcb::OWNER)), sh.psp);
        EXPECT_EQ(sh.memory().read8(mcb::of_block(first, mcb::NAME)), 'T');
        // Entry 3 lies at 3 * 4 = 12, so the block starts with the index and not with the file's
        // header. Its text is the first one, right after four entries of 4 bytes, hence offset 16
        // from the start of the block.
        EXPECT_EQ(sh.memory().read16(GuestAddress{first, 12}), 4 * 4);  // rebased offset of 3
        release_catalogue(sh);
        EXPECT_EQ(sh.catalogue.catalogue_segment, 0);
        // Owner 0 marks a free memory block.
        EXPECT_EQ(sh.memory().read16(mcb::of_block(first, mcb::OWNER)), 0);
        // With the block released and the file gone, the next message has nowhere to load from.
        std::filesystem::remove(pc.dir() / "SHELL.COM");
        // Without the file, the reload fails and the fallback is used.
        print_message(sh, 3);
        // A failed load is not final: the next message tries again, and finds the catalogue once
        // the file is back.
        pc.write_file("SHELL.COM", with_resources({{0, 0, catalogue_of(texts)}}));
        print_message(sh, 3);
    });
    EXPECT_EQ(pc.console().output, NOTICE + "String #3\r\nthree\r\n");
}

TEST(Catalogue, NoMemoryForTheBlock) {
    MessageTexts texts{{3, "three\n"}};
    std::string out = run_with_file(
        with_resources({{0, 0, catalogue_of(texts)}}),
        [&](Shell& sh) {
            // Taking the largest free block whole leaves too little for the catalogue. Upper
            // memory is turned off below so that no room is left there either.
            uint16_t largest = dos_alloc_block(sh, 0, ALLOC_QUERY_LARGEST);
            ASSERT_NE(dos_alloc_block(sh, largest, ALLOC_FIRST_FIT), 0);
            print_message(sh, 3);
            print_message(sh, 3);
        },
        MachineOptions{.upper_memory = false});
    // Unlike the notice for a missing or damaged catalogue, this one comes with each message that
    // tries to load.
    const std::string oom = "[Out of memory loading STRINGS.]\r\n";
    EXPECT_EQ(out, oom + "String #3\r\n" + oom + "String #3\r\n");
}

TEST(Catalogue, RestoredFromTheSwapCopyWithoutTheFile) {
    MessageTexts texts{{3, "three\n"}};
    auto cat = catalogue_of(texts);
    Machine pc;
    pc.write_file("SHELL.COM", with_resources({{0, 0, cat}}));
    // A stand-in for the XMS driver: one block whose contents live here.
    std::vector<uint8_t> xms_block;
    int moves = 0;
    GuestAddress entry = pc.kernel().cpu().add_service(ServiceKind::FarCall, "xms", [&](Registers& r) {
        GuestMemory& m = pc.memory();
        GuestAddress move{r.ds, r.si};
        // DS:SI points to the XMS move record: the length at 0, the source handle at 4, the source
        // offset at 6, the destination handle at 10 and the destination at 12. The source offset
        // is not looked at; the copy starts at the beginning of the block.
        uint32_t length = m.read32(move);
        uint16_t source = m.read16(move.plus(4));
        uint16_t dest = m.read16(move.plus(10));
        GuestAddress to = far_pointer_address(m.read32(move.plus(12)));
        ++moves;
        // Function 0Bh moves a block. Handle 0 means conventional memory, where the destination is
        // a segment and offset instead of a linear offset. AX returns 1 for success and 0 for
        // failure.
        if (r.ah() != 0x0B || source != 7 || dest != 0 || length > xms_block.size()) {
            r.ax = 0;
            return;
        }
        m.copy_to_guest(to, std::span<const uint8_t>(xms_block.data(), length));
        r.ax = 1;
    });
    pc.run([&](Shell& sh) {
        sh.comspec_path = "C:\\SHELL.COM";
        uint16_t seg = load_catalogue(sh);
        ASSERT_NE(seg, 0);
        // The copy is kept in whole paragraphs, so the size is rounded up to a multiple of 16
        // bytes.
        uint16_t paragraphs = bytes_to_paragraphs(sh.catalogue.catalogue_bytes);
        xms_block.resize(size_t(paragraphs) * 16);
        // The contents must be saved before release_catalogue gives the block back, since they are
        // the only source left once the file is removed.
        sh.memory().copy_from_guest(GuestAddress{seg, 0}, xms_block);
        sh.catalogue.catalogue_copy_paragraphs = paragraphs;
        sh.catalogue.xms_entry = entry;
        sh.catalogue.xms_handle = 7;
        release_catalogue(sh);
        std::filesystem::remove(pc.dir() / "SHELL.COM");
        print_message(sh, 3);
    });
    // Refused calls are counted too, so one move together with the right text means the first
    // request was already correct.
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(pc.console().output, "three\r\n");
}

}  // namespace
}  // namespace zorvane::shell

namespace zorvane::shell {
namespace {

// Damaged catalogues of every kind (bytes of the header, index and texts overwritten at
// random, with a fixed seed): whatever the loader accepts, each text it hands out is a
// piece of the resource's own text area, so nothing was read outside the catalogue.
TEST(Catalogue, RandomDamageNeverReadsOutside) {
    MessageTexts texts;
    // The tail of 0 to 6 stars varies the lengths, so the texts start at uneven offsets; text 13
    // is "text 13******".
    for (uint16_t n = 0; n < 40; ++n) texts[n] = "text " + std::to_string(n) + std::string(n % 7, '*');
    const auto good = catalogue_of(texts);
    uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every host and a
        // failing round can be repeated. The low 8 bits are dropped because they repeat after
        // short periods in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    Machine pc;
    pc.run([&](Shell& sh) {
        sh.comspec_path = "C:\\SHELL.COM";
        for (int round = 0; round < 60; ++round) {
            auto bad = good;
            int edits = 1 + int(next() % 6);
            for (int e = 0; e < edits; ++e) {
                // Mostly the counts and the index, sometimes anywhere.
                size_t at = next() % 4 == 0 ? next() % bad.size() : 22 + next() % (4 + 4 * 40);
                bad[at] = uint8_t(next());
            }
            // One round in five also cuts the resource short, possibly down to nothing. The cut
            // comes after the edits, whose positions rely on the full length.
            if (next() % 5 == 0) bad.resize(next() % bad.size());
            auto file = with_resources({{0, 0, bad}});
            std::ofstream(pc.dir() / "SHELL.COM", std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
            // Without the release, the block loaded in an earlier round would go on serving
            // messages and the new file would not be read.
            release_catalogue(sh);
            // The count is taken from the damaged bytes, as it decides where the text area begins.
            // Below 24 bytes it does not exist and 0 is used.
            size_t n = bad.size() >= 24 ? size_t(bad[22] | bad[23] << 8) : 0;
            // The area runs from behind the index to the end of the resource. When the claimed
            // index leaves no room it is empty, and then no text with characters in it can pass
            // the search below.
            std::string area =
                bad.size() > CATALOGUE_HEADER_SIZE + 4 * n
                    ? std::string(bad.begin() + std::ptrdiff_t(CATALOGUE_HEADER_SIZE + 4 * n), bad.end())
                    : std::string();
            // The good catalogue ends at 39, so numbers up to 44 also ask beyond it, or into
            // entries that a damaged count has made up.
            for (uint16_t number = 0; number < 45; ++number) {
                auto m = fetch_message(sh, number);
                // The out of memory message is the one number for which having no text at all is
                // accepted.
                ASSERT_TRUE(m || number == MSG_OUT_OF_MEMORY);
                if (m && m->from_catalogue) {
                    // Damage may well give a wrong text, so the text is not compared with the
                    // original; it only has to occur somewhere in the area.
                    EXPECT_NE(area.find(m->text), std::string::npos) << round << " " << number;
                }
            }
        }
    });
}

}  // namespace
}  // namespace zorvane::shell
