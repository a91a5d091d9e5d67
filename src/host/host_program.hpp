// What the launcher takes from the host beyond its options: a host path to a DOS program
// or batch file as the first word of the shell's command line, the user's start-up batch
// file, and the variables the first shell gets from the host.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_options.hpp"
#include "platform/dos/drives.hpp"

namespace zorvane {

// When the first word of the shell's command line (or the word after a leading /C or /K)
// is a host path to a COM, EXE or BAT file, its folder becomes a drive (C: unless the
// options map C:, else the first free letter) and the word becomes that drive's DOS path;
// without /C or /K, a /C is put in front. *current_drive is then that drive. False, with a
// message naming the path, when the path does not lead to a file DOS can run.
bool map_host_program(std::vector<std::string>& shell_arguments, std::vector<DriveConfig>& drives,
                      char* current_drive, std::string* error);

// The start-up batch file of an interactive shell: --autoexec FILE, nothing for
// --autoexec none, else $XDG_CONFIG_HOME/zorvane/autoexec.bat (~/.config when the variable
// is not set) when it exists. Its folder becomes a read-only drive at the last free letter
// before Z:; the result is the file's DOS path there. Nothing, with a message, when the file
// named cannot be used.
std::optional<std::string> map_autoexec(const HostOptions& options, std::vector<DriveConfig>& drives,
                                        std::string* error);

// The --env variables in the PC's code page: NAME=VALUE as given, NAME with the host's value
// (left out when the host has none, or the value is empty). Names are upper case, as SET makes them. False,
// with a message, when a name or value has a character the code page has no byte for.
bool host_variables(const HostOptions& options, std::vector<std::pair<std::string, std::string>>* out,
                    std::string* error);

}  // namespace zorvane
