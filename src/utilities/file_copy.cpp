// The complete copy of one file, through a temporary file beside the target.
#include "utilities/file_copy.hpp"

#include "shell/dos/int21.hpp"
#include "shell/text/words.hpp"

namespace zorvane::utilities {

namespace dos = shell::dos;

std::optional<std::string> copy_complete(UtilityContext& u, const std::string& source,
                                         const std::string& target) {
    auto in = dos::open(u, source, dos::OPEN_READ);
    if (!in) return std::string(dos_error_text(in.error())) + " - " + source;
    std::string directory = target.substr(0, shell::file_name_part(target));
    auto temp = dos::create_temp_file(u, directory);
    if (!temp) {
        (void)dos::close(u, *in);
        return std::string(dos_error_text(temp.error())) + " - " + target;
    }
    std::optional<std::string> problem;
    for (;;) {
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
    return problem;
}

}  // namespace zorvane::utilities
