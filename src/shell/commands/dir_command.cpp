// DIR and VOL: the volume header, one line (or cell, or bare name) per entry, totals per
// directory and for a whole tree, the free-space line; sorting in batches kept in a DOS
// block, attribute filters, paging and recursion.
#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/layout/find_record.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/commands/dir_options.hpp"
#include "shell/commands/file_commands.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/country_format.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/far_strings.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

// One sort batch: as many find records as fit a 64 KiB DOS block.
constexpr uint16_t SORT_BLOCK_PARAGRAPHS = 4096;
// A DOS find record takes 43 bytes, so 1524 of them fill 65532 of the block's 65536 bytes. The
// last one starts at 1523 * 43 = 65489, which still fits a 16-bit offset; a larger batch would
// wrap around to the start of the segment.
constexpr uint16_t SORT_BATCH = 1524;
// The longest DOS path with its terminating 0.
constexpr size_t DOS_PATH_ROOM = 128;
// Output is gathered and written in pieces of about this size.
constexpr size_t OUTPUT_PIECE = 8192;

constexpr uint16_t STATUS_OK = 0;
// Also the result when the drive cannot be made current.
constexpr uint16_t STATUS_USAGE = 1;
constexpr uint16_t STATUS_NOTHING = 2;
// The same number that pause_command returns for a break.
constexpr uint16_t STATUS_BREAK = 3;
// Also returned when a date or time cannot be formatted, or when a path cannot be made canonical.
constexpr uint16_t STATUS_MEMORY = 4;

// The options are read in full before the first line is listed, and one set of settings then
// serves all arguments of the command. The listing itself changes sort_active, page_lines and
// summary_shown as it goes.
struct DirSettings {
    bool year4 = false;
    bool recursive = false;
    bool paged = false;
    bool wide = false;
    bool bare = false;
    bool lower = false;
    // Nonzero turns sorting on. The keys themselves are in shell_.files, not here.
    uint8_t sort_active = 0;
    AttributeFilter filter;
    // Lines written since the last pause; the count runs on across directories and arguments.
    uint16_t page_lines = 0;
    bool summary_shown = false;
};

// DIR's switches; /A and /O, which take attribute and sort letters, are read by the
// listing itself.
constexpr OptionRow<DirSettings> DIR_OPTIONS[] = {
    {"Y", &DirSettings::year4}, {"4", &DirSettings::year4}, {"S", &DirSettings::recursive},
    {"P", &DirSettings::paged}, {"W", &DirSettings::wide},  {"B", &DirSettings::bare},
    {"L", &DirSettings::lower},
};

// Counters of one level: 64 bits, so that 2 GiB files and large trees add up truly.
struct Totals {
    uint64_t directories = 0;
    uint64_t files = 0;
    uint64_t bytes = 0;

    Totals& operator+=(const Totals& o) {
        directories += o.directories;
        files += o.files;
        bytes += o.bytes;
        return *this;
    }
};

// A directory search that keeps its record as the DTA while it runs, so that each next
// entry costs one DOS call; the DTA it found is put back when the search ends. Searches
// nest (a subdirectory's inside its parent's walk) as the DTA they put back is their own.
class HeldSearch {
public:
    // The old DTA has to be read before set_dta replaces it, which the initializer list guarantees
    // by running ahead of the body.
    HeldSearch(Shell& shell, GuestAddress record)
        : shell_(shell), record_(record), saved_(dos::get_dta(shell)) {
        dos::set_dta(shell, record);
    }
    // Nested searches must end in the reverse of the order they began, or a DTA that belongs to a
    // finished search would be put back.
    ~HeldSearch() { dos::set_dta(shell_, saved_); }
    HeldSearch(const HeldSearch&) = delete;
    HeldSearch& operator=(const HeldSearch&) = delete;

    std::optional<FindRecord> first(std::string_view pattern, uint16_t attributes) {
        if (!dos::find_first(shell_, pattern, attributes)) return std::nullopt;
        return read_find_record(shell_, record_);
    }
    // DOS continues a search from the state it keeps in the DTA record. The DTA must therefore be
    // this record again at the time of the call, and nobody may have written over it in between.
    std::optional<FindRecord> next() {
        if (!dos::find_next(shell_)) return std::nullopt;
        return read_find_record(shell_, record_);
    }

private:
    Shell& shell_;
    GuestAddress record_;
    GuestAddress saved_;
};

class DirListing {
public:
    explicit DirListing(Shell& shell) : shell_(shell) {}

    DirSettings settings;

    OptionStatus option(DialogueContext& sh, std::string_view name, char letter, int sign,
                        std::optional<std::string_view> value);
    uint16_t list_argument(const std::string& argument, uint64_t& directories);
    uint16_t print_volume_header(uint8_t drive);
    void flush();

private:
    OptionStatus set_attribute_filter(std::string_view text);
    OptionStatus set_sort_order(std::string_view text);
    uint16_t list_directory(std::string& path, size_t prefix, const std::string& pattern, Totals& caller);
    // The kernel's names-only search when the listing shows nothing else of an entry: a
    // bare listing sorted neither by size nor by date, with no read-only filter.
    uint16_t names_only_search() const;
    uint16_t print_entry(const FindRecord& entry, const std::string& directory);
    uint16_t sort_and_print(uint16_t segment, uint16_t count, const std::string& directory);
    void print_summary(uint64_t files, uint64_t bytes);
    void print_free_space(char drive, uint64_t directories);

    // Output: text goes into a buffer that is written when it grows, before a pause, and
    // before an error message, so that the two streams stay in order.
    void emit(std::string_view text);
    template <typename... Args>
    void emit_message(uint16_t number, const Args&... args) {
        auto packed = make_format_args(args...);
        emit(format_message(message_format(number), packed, guest_far_strings(shell_.memory())));
    }
    template <typename... Args>
    void error(uint16_t number, const Args&... args) {
        flush();
        error_message(shell_, number, args...);
    }
    const std::string& message_format(uint16_t number);
    std::string grouped(uint64_t value);
    // A break: one seen at a pause, or one the break check reports now.
    bool broken() { return break_seen_ || check_break(shell_, BreakCheck::Command); }
    std::string stamp_text(uint16_t date, uint16_t time);

    Shell& shell_;
    std::string out_;
    std::map<uint16_t, std::string> formats_;
    std::map<uint32_t, std::string> stamps_;
    // Cells already printed in the current row of a wide listing, 0 to 4 between entries.
    uint8_t column_ = 0;
    // Tells a failed stamp_text from a real result, as the text it returns then is just empty.
    bool failed_formatting_ = false;
    // Stays set once a pause has reported a break, so that every later call of broken() sees it.
    bool break_seen_ = false;
};

// Each message is fetched once. One that cannot be fetched is kept as an empty text and not tried
// again. The returned reference stays good while other messages are added, because a std::map does
// not move its elements.
const std::string& DirListing::message_format(uint16_t number) {
    auto it = formats_.find(number);
    if (it != formats_.end()) return it->second;
    auto fetched = fetch_message(shell_, number);
    return formats_[number] = fetched ? fetched->text : std::string();
}

// Works character by character, since one text may hold several line ends and a pause may fall
// between two of them. Each "\n" leaves as "\r\n".
void DirListing::emit(std::string_view text) {
    for (char c : text) {
        if (c == '\n') out_ += '\r';
        out_ += c;
        if (c != '\n' || !settings.paged) continue;
        // Paging: after the last text row's worth of lines, the pause of PAUSE.
        uint16_t last_row = uint16_t(bios::screen_shape(shell_).rows - 1);
        // With 25 rows last_row is 24, so the 24th line end brings the pause and leaves the bottom
        // row for its prompt.
        if (++settings.page_lines >= last_row) {
            settings.page_lines = 0;
            flush();
            // The pause acts on a Ctrl-C itself; the listing stops at its next check.
            if (pause_command(shell_, "") == 3) break_seen_ = true;
        }
    }
    // Tested after the whole text is in, so the buffer may grow past OUTPUT_PIECE by the length of
    // one text.
    if (out_.size() >= OUTPUT_PIECE) flush();
}

void DirListing::flush() {
    if (out_.empty()) return;
    write_shown(shell_, STDOUT_HANDLE, out_);
    out_.clear();
}

std::string DirListing::grouped(uint64_t value) {
    return format_number_grouped(value, country_info(shell_).thousands_separator);
}

std::string DirListing::stamp_text(uint16_t date, uint16_t time) {
    uint32_t key = (uint32_t(date) << 16) | time;
    auto it = stamps_.find(key);
    if (it != stamps_.end()) return it->second;
    auto d = format_date(shell_, 0, listing_year(date, settings.year4 ? YearDigits::Four : YearDigits::Two),
                         uint16_t((date >> 5) & 0x0F), uint16_t(date & 0x1F));
    auto t = format_time(shell_, 1, uint16_t(time >> 11), uint16_t((time >> 5) & 0x3F), -1, 0);
    if (!d || !t) {
        failed_formatting_ = true;
        return {};
    }
    return stamps_[key] = *d + " " + *t;
}

uint16_t DirListing::names_only_search() const {
    if (!settings.bare || (settings.filter.mask & file_attr::READ_ONLY)) return 0;
    for (uint8_t key : shell_.files.dir_sort_keys)
        if (key & (SORT_SIZE | SORT_DATE)) return 0;
    return find_record::NAMES_ONLY;
}

OptionStatus DirListing::set_attribute_filter(std::string_view text) {
    auto parsed = parse_attribute_filter(text);
    if (parsed.bad_at) {
        error(MSG_MALFORMED_OPTION, std::string(text.substr(*parsed.bad_at)));
        return OptionStatus::Failed;
    }
    settings.filter = parsed.setting;
    return OptionStatus::Ok;
}

OptionStatus DirListing::set_sort_order(std::string_view text) {
    auto parsed = parse_sort_order(text);
    if (parsed.bad_at) {
        error(MSG_MALFORMED_OPTION, std::string(text.substr(*parsed.bad_at)));
        return OptionStatus::Failed;
    }
    shell_.files.dir_sort_keys = parsed.setting.keys;
    shell_.files.dir_group_dirs = parsed.setting.group_dirs;
    settings.sort_active = parsed.setting.active();
    return OptionStatus::Ok;
}

OptionStatus DirListing::option(DialogueContext& sh, std::string_view name, char letter, int sign,
                                std::optional<std::string_view> value) {
    if (auto status = fill_named_option(DIR_OPTIONS, settings, sh, name, sign, value)) return *status;
    switch (letter) {
        case 'A':
        case 'O':
            if (sign != 0) break;
            return letter == 'A' ? set_attribute_filter(value.value_or(""))
                                 : set_sort_order(value.value_or(""));
        default:
            // /AHS and /O-N: the letters after A or O are the value.
            if (name.size() > 1 && sign == 0 && !value) {
                char first = char(name[0] & ~0x20);
                if (first == 'A') return set_attribute_filter(name.substr(1));
                if (first == 'O') return set_sort_order(name.substr(1));
            }
            break;
    }
    error(MSG_UNKNOWN_OPTION, name);
    return OptionStatus::Failed;
}

// Takes the drive as 0 for A. The drive is made current for the label search, because the search
// pattern names no drive, and the remembered drive has to come back on every way out after that.
uint16_t DirListing::print_volume_header(uint8_t drive) {
    if (broken()) return STATUS_BREAK;
    // Left before the drive is touched, so a bare listing does not switch drives here.
    if (settings.bare) return STATUS_OK;
    char letter = char('A' + drive);
    char remembered = current_drive_letter(shell_);
    flush();
    if (change_drive(shell_, uint8_t(letter)) != 0) {
        change_drive(shell_, uint8_t(remembered));
        return STATUS_USAGE;
    }
    // DOS counts drives from 1 here, as 0 would mean the current one.
    auto serial = dos::serial_number(shell_, uint8_t(drive + 1));
    emit_message(MSG_DIR_VOLUME_DRIVE, letter);
    // Without memory for the record the label is reported as missing, and the header still goes
    // on.
    DosBlock record(shell_, FIND_RECORD_PARAGRAPHS);
    auto label = record.ok() ? find_first(shell_, "\\*.*", file_attr::VOLUME, record.at()) : std::nullopt;
    change_drive(shell_, uint8_t(remembered));
    if (label) {
        // A label is stored like a file name, so one longer than eight characters comes back with
        // a dot in it: "MYVOLUME.ONE" is printed as "MYVOLUMEONE".
        std::string name = label->name;
        size_t dot = name.find('.');
        if (dot != std::string::npos) name.erase(dot, 1);
        emit_message(MSG_DIR_VOLUME_LABEL, name);
    } else {
        emit_message(MSG_DIR_NO_LABEL);
    }
    // The 32-bit number is shown as two words: 0x12345678 gives 0x1234 and 0x5678.
    if (serial) emit_message(MSG_DIR_SERIAL, uint16_t(*serial >> 16), uint16_t(*serial & 0xFFFF));
    return STATUS_OK;
}

// Prints one entry in the form the settings ask for. Wide is tested before bare, so it wins when
// both are on. The directory must end in "\", since a recursive bare line just joins it to the
// name.
uint16_t DirListing::print_entry(const FindRecord& found, const std::string& directory) {
    if (broken()) return STATUS_BREAK;
    std::string name = found.name;
    if (settings.lower)
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return ascii_lower(c); });
    bool is_dir = (found.attribute & file_attr::DIRECTORY) != 0;
    if (settings.wide) {
        emit_message(MSG_DIR_WIDE_CELL, is_dir ? "[" + name + "]" : name);
        // Five cells make a row. list_directory ends a row that stays shorter.
        if (++column_ == 5) {
            emit("\n");
            column_ = 0;
        }
    } else if (settings.bare) {
        if (name != "." && name != "..")
            emit_message(MSG_DIR_BARE_LINE, settings.recursive ? directory + name : name);
    } else {
        // The extension is missing only for names that begin with a dot; a name without a dot has
        // an empty one and still gets both columns.
        NameColumns columns = name_columns(name);
        if (!columns.extension)
            emit_message(MSG_DIR_DOT_NAME, columns.name);
        else
            emit_message(MSG_DIR_NAME, columns.name, *columns.extension);
        if (is_dir)
            emit_message(MSG_DIR_DIR_SIZE);
        else
            emit_message(MSG_DIR_FILE_SIZE, grouped(found.size));
        std::string stamp = stamp_text(found.date, found.time);
        if (failed_formatting_) {
            error(MSG_OUT_OF_MEMORY);
            return STATUS_MEMORY;
        }
        emit(" " + stamp + "\n");
    }
    // Printing may have run into a pause. Checking again here stops the listing right after this
    // entry if the pause was broken off.
    if (broken()) return STATUS_BREAK;
    return STATUS_OK;
}

uint16_t DirListing::sort_and_print(uint16_t segment, uint16_t count, const std::string& directory) {
    std::vector<FindRecord> records;
    records.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
        records.push_back(read_find_record(shell_, GuestAddress{segment, uint16_t(i * find_record::SIZE)}));
    std::vector<uint16_t> index(count);
    std::iota(index.begin(), index.end(), uint16_t(0));
    SortOrder order{shell_.files.dir_sort_keys, shell_.files.dir_group_dirs};
    // Entries that the keys do not tell apart keep their directory order.
    std::stable_sort(index.begin(), index.end(), [&](uint16_t a, uint16_t b) {
        return compare_entries(order, records[a], records[b]) < 0;
    });
    for (uint16_t i : index)
        if (uint16_t status = print_entry(records[i], directory); status != STATUS_OK) return status;
    return STATUS_OK;
}

void DirListing::print_summary(uint64_t files, uint64_t bytes) {
    if (settings.bare) return;
    emit_message(MSG_DIR_FILES, grouped(files));
    emit_message(MSG_DIR_BYTES, grouped(bytes));
    // Makes list_argument put an empty line before the next argument's block.
    settings.summary_shown = true;
}

// Expects a capital drive letter, since 'C' - 'A' + 1 gives the drive number 3. If DOS cannot tell
// the space, 0 bytes are shown.
void DirListing::print_free_space(char drive, uint64_t directories) {
    if (settings.bare) return;
    emit_message(MSG_DIR_DIRECTORIES, grouped(directories));
    auto space = dos::free_space(shell_, uint8_t(drive - 'A' + 1));
    // Widening the first factor makes the whole product 64 bits wide: 65535 clusters of 128
    // sectors of 512 bytes are 4294901760 bytes, too many for a signed 32-bit number.
    uint64_t free_bytes =
        space ? uint64_t((*space).free_clusters) * (*space).sectors_per_cluster * (*space).bytes_per_sector
              : 0;
    emit_message(MSG_DIR_FREE, grouped(free_bytes));
}

uint16_t DirListing::list_directory(std::string& path, size_t prefix, const std::string& pattern,
                                    Totals& caller) {
    Totals level;
    uint16_t status = STATUS_OK;
    // A sort batch in a DOS block of its own; without memory the listing goes on unsorted.
    uint16_t sort_segment = 0;
    if (settings.sort_active) {
        sort_segment = dos_alloc_block(shell_, SORT_BLOCK_PARAGRAPHS, 0);
        if (sort_segment == 0) {
            error(MSG_NO_DOS_BLOCK);
            settings.sort_active = 0;
        }
    }
    DosBlock record(shell_, FIND_RECORD_PARAGRAPHS);
    if (!record.ok()) {
        if (sort_segment) dos_free_block(shell_, sort_segment);
        error(MSG_OUT_OF_MEMORY);
        return STATUS_MEMORY;
    }
    path.resize(prefix);
    path[prefix - 1] = '\\';
    path += pattern;
    std::optional<FindRecord> found;
    std::optional<HeldSearch> search;
    if (path.size() < DOS_PATH_ROOM) {
        search.emplace(shell_, record.at());
        found = search->first(path, uint16_t(settings.filter.search_attr | names_only_search()));
    }
    path.resize(prefix);
    // The heading names the directory without its final "\", but a root keeps it (X:\).
    std::string heading = prefix > 3 ? path.substr(0, prefix - 1) : path;
    column_ = 0;
    bool shown_any = false;
    uint16_t batch = 0;
    // With the pattern *.* and directories among the entries searched for, this pass meets
    // every subdirectory that the walk below would find, in the same order: they are kept,
    // so that each directory is searched once.
    bool walk_from_listing =
        settings.recursive && pattern == "*.*" && (settings.filter.search_attr & file_attr::DIRECTORY) != 0;
    std::vector<std::string> subdirectories;
    for (; found && status == STATUS_OK; found = search->next()) {
        if (walk_from_listing && (found->attribute & file_attr::DIRECTORY) && found->name != "." &&
            found->name != "..")
            subdirectories.push_back(found->name);
        if (!settings.filter.shows(found->attribute)) continue;
        if (!shown_any && !settings.bare) {
            emit_message(settings.recursive ? MSG_DIR_SUBDIR_HEADING : MSG_DIR_HEADING, heading);
        }
        shown_any = true;
        if (broken()) {
            status = STATUS_BREAK;
            break;
        }
        if (found->attribute & file_attr::DIRECTORY) {
            ++level.directories;
        } else {
            ++level.files;
            level.bytes += found->size;
        }
        if (sort_segment != 0) {
            uint8_t bytes[find_record::SIZE];
            shell_.memory().copy_from_guest(record.at(), bytes);
            shell_.memory().copy_to_guest(GuestAddress{sort_segment, uint16_t(batch * find_record::SIZE)},
                                          bytes);
            if (++batch == SORT_BATCH) {
                status = sort_and_print(sort_segment, batch, path);
                batch = 0;
            }
        } else {
            status = print_entry(*found, path);
        }
    }
    if (sort_segment != 0) {
        if (status == STATUS_OK && batch != 0) status = sort_and_print(sort_segment, batch, path);
        dos_free_block(shell_, sort_segment);
    }
    search.reset();
    if (status != STATUS_OK) return status;
    if (settings.wide && column_ != 0) emit("\n");
    if (level.files != 0 || level.directories != 0)
        print_summary(level.files, level.bytes);
    else if (!settings.recursive) {
        error(MSG_NO_MATCHING_FILE);
        status = STATUS_NOTHING;
    }
    if (settings.recursive && status == STATUS_OK) {
        // Subdirectories in directory order, after this directory's own entries; the
        // attribute filter does not apply to the walk.
        auto visit = [&](std::string name) {
            if (settings.lower)
                std::transform(name.begin(), name.end(), name.begin(), [](char c) { return ascii_lower(c); });
            path.resize(prefix);
            path += name;
            path += '\\';
            status = list_directory(path, prefix + name.size() + 1, pattern, level);
            path.resize(prefix);
        };
        if (walk_from_listing) {
            for (size_t i = 0; i < subdirectories.size() && status == STATUS_OK; ++i)
                visit(subdirectories[i]);
        } else {
            path += "*.*";
            HeldSearch walk(shell_, record.at());
            auto sub = path.size() < DOS_PATH_ROOM
                           ? walk.first(path, uint16_t(settings.filter.search_attr | file_attr::DIRECTORY |
                                                       find_record::NAMES_ONLY))
                           : std::nullopt;
            path.resize(prefix);
            for (; sub && status == STATUS_OK; sub = walk.next())
                if ((sub->attribute & file_attr::DIRECTORY) && sub->name != "." && sub->name != "..")
                    visit(sub->name);
        }
    }
    caller += level;
    return status;
}

uint16_t DirListing::list_argument(const std::string& argument, uint64_t& directories) {
    auto canonical = canonical_path(shell_, argument);
    if (!canonical || canonical->size() < 3) {
        // A drive that does not exist has no current directory to qualify the name with.
        if (argument.size() >= 2 && argument[1] == ':' && !drive_current_dir(shell_, uint8_t(argument[0]))) {
            error(MSG_DRIVE_NOT_CURRENT, char(argument[0] & ~0x20));
            return STATUS_USAGE;
        }
        error(MSG_OUT_OF_MEMORY);
        return STATUS_MEMORY;
    }
    std::string path = *canonical;
    // After a summary, the next argument's block starts with an empty line.
    if (settings.summary_shown && !settings.bare) emit("\n");
    uint16_t status = print_volume_header(uint8_t((path[0] & ~0x20) - 'A'));
    if (status != STATUS_OK) return status;
    size_t part = file_name_part(path);
    size_t prefix;
    std::string pattern;
    if (part == path.size() || (path_attributes(shell_, path) & PATH_DIRECTORY)) {
        prefix = path.size() + (path.back() == '\\' ? 0 : 1);
        pattern = "*.*";
    } else {
        prefix = part;
        pattern = path.substr(part);
        // A name without a dot stands for that name with any extension: "dir win*" is
        // "dir win*.*", "dir readme" lists README and README.TXT.
        if (pattern.find('.') == std::string::npos) pattern += ".*";
    }
    if (path.size() < prefix) path += '\\';
    Totals totals;
    totals.directories = directories;
    status = list_directory(path, prefix, pattern, totals);
    directories = totals.directories;
    if (settings.recursive && status == STATUS_OK) {
        if (totals.files == 0) {
            error(MSG_NO_MATCHING_FILE);
            status = STATUS_NOTHING;
        } else if (!settings.bare) {
            emit_message(MSG_DIR_GRAND_TOTAL);
            print_summary(totals.files, totals.bytes);
        }
    }
    if (status == STATUS_OK) print_free_space(path[0], directories);
    return status;
}

}  // namespace

// Options from DIRCMD and from the command line go through the same handler into one listing. The
// first argument that fails ends the command and gives its status.
uint16_t dir_command(Shell& shell, std::string_view argument_text) {
    // A string_view need not end in a 0, so a copy provides the C string for the scanner.
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    DirListing listing(shell);
    OptionHandler handler = option_handler_of(listing, &DirListing::option);
    auto line = scan_with_option_variable(shell, "DIRCMD", arguments, handler);
    if (!line) return STATUS_USAGE;
    listing.settings.page_lines = 0;
    uint64_t directories = 0;
    uint16_t status = STATUS_OK;
    if (line->arguments.empty()) {
        status = listing.list_argument(".", directories);
    } else {
        for (const std::string& argument : line->arguments) {
            status = listing.list_argument(argument, directories);
            if (status != STATUS_OK) break;
        }
    }
    // Writes the last piece, which was too short for emit to write by itself, also after a
    // failure.
    listing.flush();
    return status;
}

// Borrows the header of DIR with default settings, so neither paging nor bare output applies.
// Accepts nothing, for the current drive, or just a letter and a colon.
uint16_t vol_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    DirListing listing(shell);
    std::string text = arguments ? skip_delimiters(arguments) : "";
    trim_trailing_delimiters(text);
    uint16_t status;
    if (text.empty()) {
        status = listing.print_volume_header(uint8_t(current_drive_letter(shell) - 'A'));
    } else if (text.size() == 2 && text[1] == ':' && std::isalpha(uint8_t(text[0]))) {
        status = listing.print_volume_header(uint8_t((text[0] & ~0x20) - 'A'));
    } else {
        error_message(shell, MSG_SYNTAX_ERROR_NEAR, text);
        return STATUS_USAGE;
    }
    listing.flush();
    return status;
}

}  // namespace zorvane::shell
