// Starting a batch file: this build has no batch reader, and says so rather than pretend
// to run the file.
#include "shell/core/batch_start.hpp"

#include "shell/dos/handle_io.hpp"

namespace zorvane::shell {

void batch_start(Shell& shell, const std::string& path, const std::string&, std::string_view) {
    write_text(shell, STDERR_HANDLE,
               path + ": batch files are not available in this version of Zorvane yet.\n");
}

}  // namespace zorvane::shell
