// The complete copy of one file, through a temporary file beside the target.
#include "utilities/file_copy.hpp"

#include <exception>

#include "shell/dos/bios_calls.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/words.hpp"

namespace zorvane::utilities {

namespace dos = shell::dos;

namespace {

constexpr uint8_t CTRL_C = 0x03;

// While a file is copied BREAK is off: with BREAK on, a Ctrl-C ends the process in the
// middle of a DOS call, where the temporary file can no longer be deleted. The copy looks
// for the key itself between its pieces instead, and lets DOS act on it once the temporary
// file is gone.
class BreakHeldOff {
public:
    explicit BreakHeldOff(UtilityContext& u) : u_(u) {
        auto on = dos::get_break(u);
        held_ = on && *on && dos::set_break(u, false);
    }
    BreakHeldOff(const BreakHeldOff&) = delete;
    BreakHeldOff& operator=(const BreakHeldOff&) = delete;
    ~BreakHeldOff() {
        // While the process is being unwound no DOS call may be made; DOS's own flag is
        // the process's no longer.
        if (std::uncaught_exceptions() == 0) restore();
    }

    // A Ctrl-C or Ctrl-Break waits in the keyboard buffer (it stays there for DOS).
    bool break_waiting() const {
        if (!held_) return false;
        auto key = shell::bios::peek_key(u_);
        return key && (key->character == CTRL_C || (key->character == 0 && key->scan == 0));
    }

    void restore() {
        if (!held_) return;
        held_ = false;
        static_cast<void>(dos::set_break(u_, true));  // it was on a moment ago
    }

private:
    UtilityContext& u_;
    bool held_ = false;
};

}  // namespace

std::optional<std::string> copy_complete(UtilityContext& u, const std::string& source,
                                         const std::string& target) {
    auto in = dos::open(u, source, dos::OPEN_READ);
    if (!in) return std::string(dos_error_text(in.error())) + " - " + source;
    std::string directory = target.substr(0, shell::file_name_part(target));
    // Should the PC end while the copy is under way, the temporary file goes with it.
    auto temp = dos::create_temp_file(u, directory, dos::TempLife::GoesUnlessRenamed);
    if (!temp) {
        (void)dos::close(u, *in);
        return std::string(dos_error_text(temp.error())) + " - " + target;
    }
    std::optional<std::string> problem;
    // A file's read that comes back short has reached its end; a device's may not have.
    const bool whole_reads_until_end = !is_device(u, *in);
    BreakHeldOff break_held(u);
    bool broken = false;
    for (;;) {
        if (break_held.break_waiting()) {
            problem = "Copy broken off - " + target;
            broken = true;
            break;
        }
        auto n = dos::read(u, *in, u.input, u.input_size);
        if (!n) {
            problem = std::string(dos_error_text(n.error())) + " reading " + source;
            break;
        }
        if (*n == 0) break;
        auto written = dos::write(u, temp->handle, u.input, *n);
        if (!written) {
            problem = std::string(dos_error_text(written.error())) + " writing " + target;
            break;
        }
        if (*written < *n) {
            problem = "Insufficient disk space for " + target;
            break;
        }
        if (whole_reads_until_end && *n < u.input_size) break;
    }
    if (!problem) {
        if (auto stamp = dos::get_file_stamp(u, *in)) (void)dos::set_file_stamp(u, temp->handle, *stamp);
    }
    (void)dos::close(u, *in);
    if (DosStatus closed = dos::close(u, temp->handle); !closed && !problem)
        problem = std::string(dos_error_text(closed.error())) + " writing " + target;
    // The complete copy takes the target's place in one step.
    if (!problem) {
        if (DosStatus placed = dos::replace_file(u, temp->path, target); !placed)
            problem = std::string(dos_error_text(placed.error())) + " - " + target;
    }
    if (problem) (void)dos::delete_file(u, temp->path);
    break_held.restore();
    // DOS sees the Ctrl-C now (a console call always looks for it) and asks the parent's
    // handler, which usually ends the process; nothing of the copy is left by then.
    if (broken) shell::dos::input_waiting(u);
    return problem;
}

}  // namespace zorvane::utilities
