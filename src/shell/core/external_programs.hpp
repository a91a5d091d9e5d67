// Commands that are not internal: a bare drive letter changes the drive, a batch file goes
// to the batch reader, and a COM or EXE program runs through DOS EXEC with the command
// tail and the two FCBs in the shell's PSP; its exit code becomes the error level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// The longest argument text a program can be given: a tail of 126 bytes less its CR.
inline constexpr size_t MAX_PROGRAM_TAIL = 125;

// program: the unquoted program word; arguments: the rest of the line, from the delimiter
// that ended the word; typed_name: the word as the user wrote it, which a batch file gets
// as its %0.
void run_external(Shell& shell, const std::string& program, std::string_view arguments,
                  std::string_view typed_name);

// Runs the COM or EXE file at a full path with an argument text of at most 125
// characters; an environment segment of 0 gives the program a copy of the shell's. The
// result is the value for the error level.
uint16_t exec_program(Shell& shell, const std::string& path, std::string_view tail, uint16_t environment);

// The shell's environment while a program runs: shrunk to what it holds and placed where
// the room it frees is not lost to the program; its bytes are kept so that it can grow back
// (into a new block when the program freed it).
struct KeptEnvironment {
    uint16_t segment = 0;
    std::vector<uint8_t> bytes;
};
KeptEnvironment keep_environment(Shell& shell);
void take_back_environment(Shell& shell, const KeptEnvironment& kept);

// The same run, with the outcome of EXEC itself: 0 (the program ran; exec_result reads its
// exit code) or the DOS error of the load. With EnvironmentKept::Yes the caller has already
// kept the environment (LOADHIGH, before it surveys the memory) and takes it back itself.
enum class EnvironmentKept : uint8_t { No, Yes };
uint16_t exec_program_file(Shell& shell, const std::string& path, std::string_view tail, uint16_t environment,
                           EnvironmentKept kept = EnvironmentKept::No);

// The error level of an EXEC outcome: a DOS error as it is, else the program's exit code
// (3 for a program ended by Ctrl-C with code 0, which leaves the break pending).
uint16_t exec_result(Shell& shell, uint16_t code);

// DOS EXEC with the path and a parameter block in guest memory: 0, or the DOS error.
uint16_t dos_exec(Shell& shell, const std::string& path, GuestAddress parameter_block);

}  // namespace zorvane::shell
