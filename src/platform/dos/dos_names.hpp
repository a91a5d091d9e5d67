// DOS file names: 8.3 validation and normalisation, 11-character FCB templates and their
// matching, and the mapping of a host directory's entries to DOS names, with NAME~N.EXT
// aliases for host names that are not valid 8.3 names. Pure functions, no host access.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::dos_names {

// The 11 blank-padded bytes of a name as an FCB (and a directory entry) holds it.
using Fcb = std::array<char, 11>;

// Whether c may appear in a DOS file name (upper-cased letters, digits, the DOS
// punctuation set and bytes 80h and up). Wildcards, separators and blanks may not.
bool valid_char(uint8_t c);

// Upper-cases ASCII letters only (DOS does not fold bytes 80h and up here).
std::string upper(std::string_view s);
std::string lower(std::string_view s);

enum class ComponentError { None, Invalid, Wildcard };

// Normalises one path component as DOS does: upper case, the name cut to 8 and the
// extension to 3 characters, a trailing dot dropped. "." and ".." are left as they are.
// With allow_wildcards, "*" and "?" are kept ("*" stays "*"); otherwise they are an error.
// Invalid: an empty name, a second dot, a character DOS does not allow.
ComponentError normalise_component(std::string_view in, bool allow_wildcards, std::string* out);

bool has_wildcards(std::string_view s);

// "NAME.EXT" (already normalised, wildcards allowed) as an FCB template: "*" fills the
// rest of its field with "?".
Fcb to_fcb(std::string_view name);
// The FCB form back as "NAME.EXT" ("NAME" when the extension is blank).
std::string from_fcb(const Fcb& fcb);

// DOS matching of a name's FCB form against a template: "?" matches any one byte
// (including the blank padding), everything else must be equal.
bool fcb_match(const Fcb& pattern, const Fcb& name);

// Whether a host name, upper-cased, is already a valid 8.3 DOS name that DOS can show as
// it is: no wildcard or invalid characters, no bytes 80h and up, name 1-8 and extension
// 0-3 characters, and not the name of a device.
// With HighBytes::Allowed, bytes 80h and up count as valid characters (for a name already
// spelled in the code page's bytes).
enum class HighBytes { Refused, Allowed };
bool is_plain_83(std::string_view host_name, HighBytes high = HighBytes::Refused);

// Device names reachable in any directory: "CON", "NUL", "PRN", "AUX", "LPT1", "COM1",
// "CLOCK$". The base name is compared, the extension ignored.
bool is_device_name(std::string_view dos_name);

// The DOS names of a directory's entries, in the order given (the caller sorts them for
// stability): each host name that is a plain 8.3 name and not taken already keeps it (upper
// case); each other gets an alias NAME~N.EXT with the smallest N free, built from the host
// name's characters. Names given earlier win. The result is collision-free.
std::vector<std::string> map_directory(const std::vector<std::string>& host_names);

// The same, where a host name that has a spelling in the code page's bytes (a UTF-8 name
// whose characters the code page has) is judged, and kept, by that spelling: bytes 80h and
// up are then valid in it. spellings is empty or holds one entry per host name.
std::vector<std::string> map_directory(const std::vector<std::string>& host_names,
                                       const std::vector<std::optional<std::string>>& spellings);

// One alias candidate: the base (up to 8 - digits of N - 1 characters) + "~N" + extension.
std::string alias_candidate(std::string_view host_name, int n);

}  // namespace zorvane::dos_names
