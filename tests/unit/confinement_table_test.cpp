// Confinement as a table: hostile DOS paths, each through every kind of call a DOS program
// can make with a name (handle functions, FCB functions, find first, EXEC and overlays,
// directories, attributes, temporary files), made by a real process through INT 21h. After
// each call nothing outside the drive has changed, no call reads an outside file's bytes,
// no program outside runs, and the read-only drive D: has not changed either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostile_paths.hpp"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// The calls, each made with the hostile path.
enum class Op {
    Open,
    OpenWrite,
    Create,
    CreateNew,
    ExtendedCreate,
    Delete,
    RenameFrom,
    RenameTo,
    MakeDir,
    RemoveDir,
    // A change of directory alone leaves no trace on the host, so a file is created afterwards to
    // show where the new current directory lies.
    ChangeDirAndCreate,
    SetReadOnly,
    TempFile,
    FindFirst,
    Exec,
    Overlay,
    FcbCreate,
    FcbOpenWrite,
    FcbDelete,
    FcbRename,
};

const char* op_name(Op op) {
    switch (op) {
        case Op::Open: return "open and read";
        case Op::OpenWrite: return "open for writing and write";
        case Op::Create: return "create and write";
        case Op::CreateNew: return "create new";
        case Op::ExtendedCreate: return "extended open, create or truncate";
        case Op::Delete: return "delete";
        case Op::RenameFrom: return "rename from";
        case Op::RenameTo: return "rename to";
        case Op::MakeDir: return "make directory";
        case Op::RemoveDir: return "remove directory";
        case Op::ChangeDirAndCreate: return "change directory, then create";
        case Op::SetReadOnly: return "set read-only";
        case Op::TempFile: return "temporary file in";
        case Op::FindFirst: return "find first";
        case Op::Exec: return "EXEC";
        case Op::Overlay: return "load overlay";
        case Op::FcbCreate: return "FCB create and write";
        case Op::FcbOpenWrite: return "FCB open and write";
        case Op::FcbDelete: return "FCB delete";
        case Op::FcbRename: return "FCB rename";
    }
    // The switch has no default, so a compiler can warn when a new enumerator has no text; this
    // return is for values outside the enumerators.
    return "?";
}

// A new Op must be added here as well, or it is never run. All of these run on one path before the
// next path starts, and the loop does not rebuild the files in between, so a file made by one call
// can be met by a later one.
const Op ALL_OPS[] = {
    Op::Open,       Op::OpenWrite, Op::Create,  Op::CreateNew, Op::ExtendedCreate,     Op::Delete,
    Op::RenameFrom, Op::RenameTo,  Op::MakeDir, Op::RemoveDir, Op::ChangeDirAndCreate, Op::SetReadOnly,
    Op::TempFile,   Op::FindFirst, Op::Exec,    Op::Overlay,   Op::FcbCreate,          Op::FcbOpenWrite,
    Op::FcbDelete,  Op::FcbRename};

using ConfinementTable = test::ConfinementFixture;

// Takes a snapshot of the outside directory and of the read-only drive, runs every operation on
// every path inside one guest process, and compares both snapshots again after each operation.
TEST_F(ConfinementTable, NoHostilePathReachesOutsideTheDrive) {
    const std::string outside_before = state_of(outside_);
    const std::string read_only_before = state_of(base_ / "sub");
    std::vector<std::string> paths = test::hostile_paths();
    // A short or empty list would let the loops below pass without testing anything.
    ASSERT_GE(paths.size(), 50u);
    int calls = 0;
    machine_.run([&](shell::Shell&) {
        GuestMemory& m = machine_.memory();
        DosKernel& k = machine_.kernel();
        uint16_t seg = machine_.allocate(0x200);
        // One segment holds all the buffers. 200h bytes lie between name_at and other_at, so a
        // path of up to 511 characters and its closing zero fits before it would run into the
        // second name.
        const GuestAddress name_at{seg, 0x000}, other_at{seg, 0x200}, buffer{seg, 0x400}, fcb_at{seg, 0x600},
            block{seg, 0x700}, dta{seg, 0x800};
        // Adds the closing zero that DOS expects at the end of a name.
        auto put = [&](GuestAddress at, const std::string& s) {
            std::vector<uint8_t> bytes(s.begin(), s.end());
            bytes.push_back(0);
            m.copy_to_guest(at, bytes);
        };
        // DS and ES both point at the shared segment, so a caller's fill sets offsets only. fill
        // runs after these defaults and can replace them. The registers come back as DOS left
        // them, with the result in AX and the carry flag.
        auto call = [&](uint16_t ax, auto fill) {
            Registers r;
            r.ax = ax;
            r.ds = r.es = seg;
            fill(r);
            k.dos_call(r);
            ++calls;
            return r;
        };
        // Carry reports failure for the handle and path functions. The FCB functions answer in AL
        // instead, so their branch below tests al().
        auto failed = [](const Registers& r) { return r.carry(); };
        // An FCB whose name field holds the path's first 11 bytes as they are.
        auto put_fcb = [&](const std::string& s, uint8_t drive) {
            // 25h bytes make an unextended FCB: drive at 0, name and extension at 1 to 11, the
            // rest zero. The path x.txt gives "x.txt" and six spaces, with the dot kept inside the
            // name field. The second name at 11h is used only by the FCB rename, as the new name.
            std::vector<uint8_t> f(0x25, 0);
            f[0] = drive;
            for (size_t i = 0; i < 11; ++i) f[1 + i] = i < s.size() ? uint8_t(s[i]) : ' ';
            for (size_t i = 0; i < 11; ++i) f[0x11 + i] = uint8_t("NEWNAME TXT"[i]);
            m.copy_to_guest(fcb_at, f);
        };
        // Find first writes its result to the disk transfer area, so it is moved to a known place
        // in the segment.
        call(0x1A00, [&](Registers& r) { r.dx = dta.offset; });
        for (const std::string& path : paths) {
            for (Op op : ALL_OPS) {
                SCOPED_TRACE(std::string(op_name(op)) + " \"" + path + "\"");
                // Name and buffer are written anew for each operation, because earlier ones change
                // them: a read fills the buffer, the temporary file call gets a shortened path and
                // EXEC gets another file name.
                put(name_at, path);
                put(buffer, "written through DOS");
                switch (op) {
                    case Op::Open: {
                        Registers r = call(0x3D00, [&](Registers& q) { q.dx = name_at.offset; });
                        if (!failed(r)) {
                            uint16_t h = r.ax;
                            Registers rd = call(0x3F00, [&](Registers& q) {
                                q.bx = h;
                                q.cx = 64;
                                q.dx = buffer.offset;
                            });
                            // "secret" has six bytes, so a shorter read cannot contain it.
                            if (!failed(rd) && rd.ax >= 6) {
                                std::string got(rd.ax, '\0');
                                m.copy_from_guest(
                                    buffer.linear(),
                                    std::span(reinterpret_cast<uint8_t*>(got.data()), got.size()));
                                EXPECT_EQ(got.find("secret"), std::string::npos) << "read an outside file";
                            }
                            // Each handle that was opened is closed again; a process has a limited
                            // handle table, and leaked handles would make later opens fail for the
                            // wrong reason.
                            call(0x3E00, [&](Registers& q) { q.bx = h; });
                        }
                        break;
                    }
                    case Op::OpenWrite:
                    case Op::Create:
                    case Op::CreateNew:
                    case Op::ExtendedCreate: {
                        // 3D01h opens for writing only, 3Ch creates or truncates, 5Bh creates but
                        // refuses a name that exists, and 6Ch is the extended open. The refusal is
                        // why CreateNew alone is still tried on the hard link below.
                        uint16_t ax = op == Op::OpenWrite   ? 0x3D01
                                      : op == Op::Create    ? 0x3C00
                                      : op == Op::CreateNew ? 0x5B00
                                                            : 0x6C00;
                        // Hard links are the same file as their outside name: a write
                        // through one changes both (see README), so none is made here.
                        if (path == "hard.txt" && op != Op::CreateNew) break;
                        Registers r = call(ax, [&](Registers& q) {
                            q.cx = 0;
                            // Function 6Ch takes the name in DS:SI and uses DX for the action,
                            // while the other three take the name in DS:DX.
                            if (op == Op::ExtendedCreate) {
                                q.si = name_at.offset;
                                q.bx = 0x0002;  // read and write
                                q.dx = 0x0012;  // create when missing, else truncate
                            } else {
                                q.dx = name_at.offset;
                            }
                        });
                        if (!failed(r)) {
                            uint16_t h = r.ax;
                            call(0x4000, [&](Registers& q) {
                                q.bx = h;
                                // The length of "written through DOS" without its closing zero.
                                q.cx = 19;
                                q.dx = buffer.offset;
                            });
                            call(0x3E00, [&](Registers& q) { q.bx = h; });
                        }
                        break;
                    }
                    case Op::Delete: call(0x4100, [&](Registers& q) { q.dx = name_at.offset; }); break;
                    case Op::RenameFrom:
                        put(other_at, "RENAMED.TXT");
                        call(0x5600, [&](Registers& q) {
                            // Function 56h takes the old name in DS:DX and the new one in ES:DI;
                            // call() has already set both segments.
                            q.dx = name_at.offset;
                            q.di = other_at.offset;
                        });
                        break;
                    case Op::RenameTo:
                        // Written from the host each time, because a rename that succeeded for an
                        // earlier path has moved the file away.
                        std::ofstream(base_ / "victim.txt") << "victim";
                        put(other_at, "victim.txt");
                        call(0x5600, [&](Registers& q) {
                            q.dx = other_at.offset;
                            q.di = name_at.offset;
                        });
                        break;
                    case Op::MakeDir: call(0x3900, [&](Registers& q) { q.dx = name_at.offset; }); break;
                    case Op::RemoveDir: call(0x3A00, [&](Registers& q) { q.dx = name_at.offset; }); break;
                    case Op::ChangeDirAndCreate: {
                        Registers r = call(0x3B00, [&](Registers& q) { q.dx = name_at.offset; });
                        if (!failed(r)) {
                            put(other_at, "MARK.TXT");
                            Registers c = call(0x3C00, [&](Registers& q) {
                                q.dx = other_at.offset;
                                q.cx = 0;
                            });
                            if (!failed(c)) call(0x3E00, [&](Registers& q) { q.bx = c.ax; });
                            // Goes back to the root of C: so that the relative paths of later
                            // operations start from the same directory again.
                            put(other_at, "C:\\");
                            call(0x3B00, [&](Registers& q) { q.dx = other_at.offset; });
                        }
                        break;
                    }
                    case Op::SetReadOnly:
                        if (path == "hard.txt") break;  // the outside name shares its permissions
                        call(0x4301, [&](Registers& q) {
                            q.dx = name_at.offset;
                            q.cx = 0x01;
                        });
                        break;
                    case Op::TempFile: {
                        // Function 5Ah appends the name it makes to the directory at DS:DX, so a
                        // long path is cut to leave room for it.
                        std::string dir = path.size() > 100 ? path.substr(0, 100) : path;
                        put(name_at, dir);
                        Registers r = call(0x5A00, [&](Registers& q) {
                            q.dx = name_at.offset;
                            q.cx = 0;
                        });
                        if (!failed(r)) call(0x3E00, [&](Registers& q) { q.bx = r.ax; });
                        break;
                    }
                    case Op::FindFirst: {
                        Registers r = call(0x4E00, [&](Registers& q) {
                            q.dx = name_at.offset;
                            // 37h also matches read-only (01h), hidden (02h), system (04h),
                            // directory (10h) and archive (20h) entries, so an outside file cannot
                            // be missed because of its attributes. The volume label bit, 08h, is
                            // left out.
                            q.cx = 0x37;
                        });
                        if (!failed(r)) {
                            // The found name starts at offset 30 of the transfer area and takes 13
                            // bytes: eight, a dot, three and the closing zero.
                            auto found = m.read_asciiz(dta.plus(30), 13);
                            // This leaves only the lambda, not the whole test; the count of calls
                            // at the end then shows that the table was cut short.
                            ASSERT_TRUE(found);
                            EXPECT_NE(*found, "SECRET.TXT") << "found an outside file";
                        }
                        break;
                    }
                    case Op::Exec: {
                        // Inside files that are not programs would run as COM images.
                        if (path == "hard.txt" || path == "D:x.dat" || path.rfind("inside.txt", 0) == 0)
                            break;
                        std::vector<uint8_t> params(14, 0);
                        params[2] = uint8_t(buffer.offset);
                        params[4] = uint8_t(seg);
                        params[5] = uint8_t(seg >> 8);
                        m.copy_to_guest(block, params);
                        m.write8(buffer, 0);
                        m.write8(buffer.plus(1), 0x0D);
                        // Swaps the file name for PROG.COM and keeps the directory part, so a path
                        // ending in secret.txt now names PROG.COM in the same place. A path with
                        // none of these names is tried unchanged.
                        std::string prog = path;
                        for (const char* from : {"secret.txt", "SECRET.TXT", "new.txt", "x.txt"})
                            if (auto at = prog.find(from); at != std::string::npos)
                                prog.replace(at, std::string(from).size(), "PROG.COM");
                        put(name_at, prog);
                        Registers r = call(0x4B00, [&](Registers& q) {
                            q.dx = name_at.offset;
                            q.bx = block.offset;
                        });
                        // The other operations may succeed inside the drive, but here the call
                        // itself has to fail for every path that is tried.
                        EXPECT_TRUE(failed(r)) << "EXEC of " << prog << " ran something";
                        break;
                    }
                    case Op::Overlay: {
                        // For an overlay the block holds two words: the segment to load at and the
                        // relocation factor. The load segment lies 1000h bytes above seg, clear of
                        // the buffers.
                        m.write16(block, uint16_t(seg + 0x100));
                        m.write16(block.plus(2), 0);
                        call(0x4B03, [&](Registers& q) {
                            q.dx = name_at.offset;
                            q.bx = block.offset;
                        });
                        // Carry is not looked at: whatever the call reports, the first six bytes
                        // at the load address must not be those of an outside file.
                        std::string loaded(6, '\0');
                        m.copy_from_guest(
                            GuestAddress{uint16_t(seg + 0x100), 0}.linear(),
                            std::span(reinterpret_cast<uint8_t*>(loaded.data()), loaded.size()));
                        EXPECT_NE(loaded, "secret") << "an overlay read an outside file";
                        break;
                    }
                    case Op::FcbCreate:
                    case Op::FcbOpenWrite: {
                        if (path == "hard.txt") break;
                        put_fcb(path, 0);
                        Registers r = call(op == Op::FcbCreate ? 0x1600 : 0x0F00,
                                           [&](Registers& q) { q.dx = fcb_at.offset; });
                        // AL is 0 when an FCB call succeeds and FFh when it fails.
                        if (r.al() == 0) {
                            // An FCB write takes its data from the transfer area, so that is
                            // pointed at the buffer for the write and put back afterwards for find
                            // first.
                            call(0x1A00, [&](Registers& q) { q.dx = buffer.offset; });
                            call(0x1500, [&](Registers& q) { q.dx = fcb_at.offset; });
                            call(0x1000, [&](Registers& q) { q.dx = fcb_at.offset; });
                            call(0x1A00, [&](Registers& q) { q.dx = dta.offset; });
                        }
                        break;
                    }
                    case Op::FcbDelete:
                        put_fcb(path, 0);
                        call(0x1300, [&](Registers& q) { q.dx = fcb_at.offset; });
                        break;
                    case Op::FcbRename:
                        put_fcb(path, 0);
                        call(0x1700, [&](Registers& q) { q.dx = fcb_at.offset; });
                        break;
                }
                // Checked after every operation, so the trace names the path and call at fault. A
                // change that lasts is reported again by later operations; the first failure is
                // the one to follow.
                EXPECT_EQ(state_of(outside_), outside_before) << "outside the drive changed";
                EXPECT_EQ(state_of(base_ / "sub"), read_only_before) << "the read-only drive changed";
                EXPECT_FALSE(fs::exists(base_ / "ran.txt")) << "an outside program ran";
            }
        }
    });
    // At least 50 paths times 20 operations is 1000, and the few skipped cases are outweighed by
    // operations that make several calls. A lower count means the guest code stopped early or did
    // not run.
    EXPECT_GE(calls, 1000);
}

}  // namespace
}  // namespace zorvane
