// COPY: files copied, joined with "+" and appended, in text or binary mode per file, with
// wildcard sources and targets and the overwrite question.
//
// A copy never loses data: every source of a pass is opened before the destination is
// touched, the copy is written to a new file beside the destination and moved over it in
// one step only when the whole pass has succeeded (the kernel then gives it the old file's
// permissions), and on any failure the new file is deleted, so an existing destination
// keeps its contents and a new one is not left behind.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/commands/command_table.hpp"
#include "shell/commands/copy_arguments.hpp"
#include "shell/commands/dir_options.hpp"
#include "shell/commands/file_commands.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/line_ends.hpp"

namespace zorvane::shell {

namespace {

constexpr uint8_t CTRL_Z = 0x1A;
// The kernel keeps file sizes and positions in 32 bits and reports a larger file as this
// size; such a file cannot be copied whole.
constexpr uint32_t LARGEST_SIZE = 0xFFFFFFFF;

enum class OpenMode : uint8_t { Write, Append };

struct CopySettings {
    bool overwrite_all = false;
    bool verify = false;
    bool mode_ascii = false;
    bool mode_binary = false;

    uint8_t current_mode() const { return mode_ascii ? COPY_ASCII : mode_binary ? COPY_BINARY : 0; }
};

// COPY's switches; /A and /B stay in place, as they apply to the name beside them (see
// mode_option).
constexpr OptionRow<CopySettings> COPY_OPTIONS[] = {
    {"A", KeptInPlace{}},
    {"B", KeptInPlace{}},
    {"V", &CopySettings::verify},
    {"Y", &CopySettings::overwrite_all},
};

// A DOS handle closed when its owner goes.
class Handle {
public:
    Handle(Shell& shell, uint16_t handle) : shell_(shell), handle_(handle) {}
    ~Handle() { dos::close_owned(shell_, handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    uint16_t get() const { return handle_; }

private:
    Shell& shell_;
    uint16_t handle_;
};

// The new file a pass writes; deleted unless the pass moves it into place.
class PendingFile {
public:
    PendingFile(Shell& shell, dos::TempFile file) : shell_(shell), file_(std::move(file)) {}
    ~PendingFile() {
        close();
        // A temporary file that cannot be deleted stays behind; the copy's outcome is
        // already decided.
        if (!kept_) static_cast<void>(dos::delete_file(shell_, file_.path));
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    uint16_t handle() const { return file_.handle; }
    const std::string& path() const { return file_.path; }
    void close() {
        if (!open_) return;
        dos::close_owned(shell_, file_.handle);
        open_ = false;
    }
    void keep() { kept_ = true; }

private:
    Shell& shell_;
    dos::TempFile file_;
    bool open_ = true;
    bool kept_ = false;
};

struct OpenSource {
    std::string name;
    std::unique_ptr<Handle> handle;
    bool text = false;
    bool device = false;
    uint32_t size = 0;  // a file's size when the copy opened it
};

class CopyRun {
public:
    explicit CopyRun(Shell& shell) : shell_(shell) {}

    CopySettings settings;

    OptionStatus option(DialogueContext& sh, std::string_view name, char letter, int sign,
                        std::optional<std::string_view> value);
    OptionStatus mode_option(DialogueContext& sh, std::string_view name, char letter, int sign,
                             std::optional<std::string_view> value);
    bool expand_directories(std::vector<CopyGroup>& groups);
    bool copy_one_group(const CopyGroup& group, const std::string& destination);

private:
    bool copy_group_to(const std::string& destination, const std::string& first_name,
                       std::span<const CopyItem> items, OpenMode mode);
    bool copy_pass(const std::string& destination, const std::string& source_name,
                   std::span<const CopyItem> items, OpenMode mode);
    std::optional<bool> same_file_or_report(const std::string& a, const std::string& b);
    bool transfer(const OpenSource& source, uint16_t destination, const std::string& destination_name);
    bool whole(const OpenSource& source);

    // The destination of one pass: its name as shown, the name it is opened by (a device's
    // colon taken off), and what it is.
    struct Target {
        std::string name;
        std::string open_name;
        bool device = false;
        bool exists = false;
        // Whether an existing file could be opened for writing when it was examined; not
        // known once the pass has waited for an answer since.
        std::optional<bool> writable;
    };
    // Where a pass writes: a device directly, or a new file beside the destination.
    struct Output {
        std::unique_ptr<Handle> device;
        std::unique_ptr<PendingFile> pending;
        uint16_t handle = 0;
    };
    Target examine_target(const std::string& name);
    std::optional<std::vector<OpenSource>> open_sources(const std::vector<std::string>& names,
                                                        std::span<const CopyItem> items);
    std::optional<Output> open_output(const Target& target, OpenMode mode);
    bool write_all(uint16_t handle, std::string_view bytes);

    Shell& shell_;
};

OptionStatus CopyRun::option(DialogueContext& sh, std::string_view name, char, int sign,
                             std::optional<std::string_view> value) {
    if (auto status = fill_named_option(COPY_OPTIONS, settings, sh, name, sign, value)) return *status;
    return refuse_unknown_option(sh, name);
}

OptionStatus CopyRun::mode_option(DialogueContext& sh, std::string_view name, char letter, int sign,
                                  std::optional<std::string_view> value) {
    bool& flag = letter == 'A' ? settings.mode_ascii : settings.mode_binary;
    bool& other = letter == 'A' ? settings.mode_binary : settings.mode_ascii;
    if (letter != 'A' && letter != 'B') {
        error_message(sh, MSG_UNKNOWN_OPTION, name);
        return OptionStatus::Failed;
    }
    OptionStatus status = opt_bool(sh, name, sign, value, flag);
    if (status == OptionStatus::Ok && flag) other = false;
    return status;
}

bool CopyRun::expand_directories(std::vector<CopyGroup>& groups) {
    for (CopyGroup& group : groups) {
        for (CopyItem& item : group.items) {
            std::string& name = item.name;
            char last = name.back();
            if (last == '\\' || last == '/' || (path_attributes(shell_, name) & PATH_DIRECTORY)) {
                if (last == ':')
                    name += "*.*";
                else
                    name += (last == '\\' || last == '/') ? "*.*" : "\\*.*";
            } else if (last == ':' && !strip_device_colon(shell_, name)) {
                error_message(shell_, MSG_NOT_A_DEVICE, name);
                return false;
            }
        }
    }
    return true;
}

// Whether two names are one file, by their true names. A name DOS refuses (a path that
// does not exist or leaves the drive) cannot be opened: message 60 with it; only a lack of
// memory is message 17.
std::optional<bool> CopyRun::same_file_or_report(const std::string& a, const std::string& b) {
    std::string names[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& name = i == 0 ? a : b;
        DosName truename = true_name(shell_, name);
        if (!truename.name) {
            if (truename.error == DosError::InsufficientMemory || truename.error == DosError::None)
                error_message(shell_, MSG_OUT_OF_MEMORY);
            else
                error_message(shell_, MSG_FILE_NOT_OPENED, name);
            return std::nullopt;
        }
        names[i] = std::move(*truename.name);
    }
    return names[0] == names[1];
}

bool CopyRun::copy_one_group(const CopyGroup& group, const std::string& destination) {
    const std::string& first = group.items.front().name;
    auto same = same_file_or_report(first, destination);
    if (!same) return false;
    std::span<const CopyItem> items(group.items);
    if (!*same) return copy_group_to(destination, first, items, OpenMode::Write);
    // COPY A+B A appends B to A.
    if (items.size() > 1) return copy_group_to(destination, first, items.subspan(1), OpenMode::Append);
    error_message(shell_, MSG_COPY_ONTO_ITSELF, destination);
    return false;
}

bool CopyRun::copy_group_to(const std::string& destination, const std::string& first_name,
                            std::span<const CopyItem> items, OpenMode mode) {
    std::vector<std::string> sources;
    if (has_wildcards(first_name)) {
        DosBlock record(shell_, FIND_RECORD_PARAGRAPHS);
        if (!record.ok()) {
            error_message(shell_, MSG_OUT_OF_MEMORY);
            return false;
        }
        // Ordinary files only: hidden, system and directory entries are never copied.
        for (auto found =
                 find_first(shell_, first_name, file_attr::READ_ONLY | file_attr::ARCHIVE, record.at());
             found; found = find_next(shell_, record.at()))
            sources.push_back(found->name);
        if (sources.empty()) {
            error_message(shell_, MSG_FILE_NOT_FOUND, first_name);
            return false;
        }
    } else {
        sources.push_back(first_name.substr(file_name_part(first_name)));
    }
    for (const std::string& source_name : sources)
        if (!copy_pass(destination, source_name, items, mode)) return false;
    return true;
}

bool CopyRun::write_all(uint16_t handle, std::string_view bytes) {
    return write_handle(shell_, handle, bytes).ok();
}

bool CopyRun::transfer(const OpenSource& source, uint16_t destination, const std::string& destination_name) {
    uint16_t from = source.handle->get();
    if (!source.text && !source.device) {
        // A file larger than the kernel's 32-bit sizes would be cut short: refuse it (its
        // size is the one found when it was opened, at its start).
        if (source.size == LARGEST_SIZE) {
            error_message(shell_, MSG_COPY_READ_ERROR, source.name);
            return false;
        }
        // A break ends even a long copy between two pieces.
        auto stop = [this] { return check_break(shell_, BreakCheck::Command); };
        switch (copy_stream(shell_, destination, from, stop)) {
            case CopyResult::Copied: break;
            case CopyResult::Stopped: return false;
            case CopyResult::ReadError: error_message(shell_, MSG_COPY_READ_ERROR, source.name); return false;
            case CopyResult::WriteError:
                error_message(shell_, MSG_COPY_WRITE_ERROR, destination_name);
                return false;
            case CopyResult::NoBuffer: error_message(shell_, MSG_COPY_NO_BUFFER); return false;
        }
        if (check_break(shell_, BreakCheck::Command)) return false;
        return whole(source);
    }
    // Text (and any device): read piece by piece; text drops carriage returns, ends at the
    // first Ctrl-Z and writes every line feed as carriage return and line feed.
    CopyBuffer buffer(shell_);
    if (!buffer.ok()) {
        error_message(shell_, source.text ? MSG_OUT_OF_MEMORY : MSG_COPY_NO_BUFFER);
        return false;
    }
    uint16_t piece = source.text ? uint16_t(buffer.size() / 2) : buffer.size();
    std::string bytes;
    for (;;) {
        auto got = dos::read(shell_, from, buffer.at(), piece);
        if (!got) {
            error_message(shell_, MSG_COPY_READ_ERROR, source.name);
            return false;
        }
        if (*got == 0) break;
        bytes.resize(*got);
        shell_.memory().copy_from_guest(buffer.at(),
                                        std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
        bool ended = false;
        std::string out;
        if (source.text) {
            TextPiece text = text_mode_copy(bytes);
            out = std::move(text.text);
            ended = text.ended;
        } else {
            out = std::move(bytes);
        }
        if (!write_all(destination, out)) {
            error_message(shell_, MSG_COPY_WRITE_ERROR, destination_name);
            return false;
        }
        if (check_break(shell_, BreakCheck::Command)) return false;
        if (ended) return !check_break(shell_, BreakCheck::Command);
        // A file that gave less than asked has ended; a device gives what it has.
        if (*got < piece && !source.device) break;
    }
    if (check_break(shell_, BreakCheck::Command)) return false;
    return source.device || whole(source);
}

// A file that ended before the size it had when the copy opened it (it shrank on the
// host meanwhile) was not read whole: that is a read error, so the destination stays.
bool CopyRun::whole(const OpenSource& source) {
    auto at = dos::seek(shell_, source.handle->get(), dos::Seek::FromCurrent, 0);
    if (at && *at >= source.size) return true;
    error_message(shell_, MSG_COPY_READ_ERROR, source.name);
    return false;
}

std::optional<std::vector<OpenSource>> CopyRun::open_sources(const std::vector<std::string>& names,
                                                             std::span<const CopyItem> items) {
    std::vector<OpenSource> sources;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string open_name = names[i];
        strip_device_colon(shell_, open_name);
        auto opened = has_wildcards(open_name) ? DosResult<uint16_t>(DosError::FileNotFound)
                                               : dos::open(shell_, open_name, dos::OPEN_READ);
        if (!opened) {
            error_message(shell_, MSG_FILE_NOT_OPENED, names[i]);
            return std::nullopt;
        }
        OpenSource s;
        s.name = names[i];
        s.handle = std::make_unique<Handle>(shell_, *opened);
        auto info = dos::device_information(shell_, *opened);
        s.device = info && (*info & device_info::IS_DEVICE);
        // A device is read as text unless /B was given for it.
        s.text = (items[i].mode & COPY_ASCII) || (s.device && !(items[i].mode & COPY_BINARY));
        if (!s.device) {
            auto size = dos::seek(shell_, *opened, dos::Seek::FromEnd, 0);
            if (!size || !dos::seek(shell_, *opened, dos::Seek::FromStart, 0)) {
                error_message(shell_, MSG_COPY_READ_ERROR, names[i]);
                return std::nullopt;
            }
            s.size = *size;
        }
        sources.push_back(std::move(s));
    }
    return sources;
}

std::optional<CopyRun::Output> CopyRun::open_output(const Target& target, OpenMode mode) {
    Output out;
    if (target.device) {
        auto opened = dos::open(shell_, target.open_name, dos::OPEN_WRITE);
        if (!opened) {
            error_message(shell_, MSG_FILE_NOT_OPENED, target.name);
            return std::nullopt;
        }
        out.device = std::make_unique<Handle>(shell_, *opened);
        out.handle = *opened;
        return out;
    }
    // An existing destination must be one that may be written; it is not changed here.
    if (target.exists) {
        bool writable = target.writable.value_or(false);
        if (!target.writable) {
            auto opened = dos::open(shell_, target.open_name, dos::OPEN_WRITE);
            if (opened) dos::close_owned(shell_, *opened);
            writable = opened.ok();
        }
        if (!writable) {
            error_message(shell_, MSG_FILE_NOT_OPENED, target.name);
            return std::nullopt;
        }
    }
    auto qualified = full_path(shell_, target.open_name);
    auto temp = qualified ? dos::create_temp_file(shell_, qualified->substr(0, file_name_part(*qualified)),
                                                  dos::TempLife::GoesUnlessRenamed)
                          : DosResult<dos::TempFile>(DosError::PathNotFound);
    if (!temp) {
        error_message(shell_, MSG_FILE_NOT_OPENED, target.name);
        return std::nullopt;
    }
    out.pending = std::make_unique<PendingFile>(shell_, std::move(*temp));
    out.handle = out.pending->handle();
    if (mode == OpenMode::Append) {
        // The new file starts as the old one.
        auto old = dos::open(shell_, target.open_name, dos::OPEN_READ);
        if (!old) {
            error_message(shell_, MSG_FILE_NOT_OPENED, target.name);
            return std::nullopt;
        }
        Handle old_handle(shell_, *old);
        if (copy_stream(shell_, out.handle, old_handle.get()) != CopyResult::Copied) {
            error_message(shell_, MSG_COPY_WRITE_ERROR, target.name);
            return std::nullopt;
        }
    }
    return out;
}

CopyRun::Target CopyRun::examine_target(const std::string& name) {
    Target target{name, name, false, false, std::nullopt};
    if (strip_device_colon(shell_, target.open_name)) {
        target.device = true;
        return target;
    }
    // One open for writing tells at once whether the name is a device, an existing file,
    // and one that may be written (opening changes neither).
    auto opened = dos::open(shell_, target.open_name, dos::OPEN_WRITE);
    if (opened) {
        Handle h(shell_, *opened);
        auto info = dos::device_information(shell_, h.get());
        target.device = info && (*info & device_info::IS_DEVICE);
        target.exists = !target.device;
        target.writable = true;
        return target;
    }
    if (opened.error() == DosError::FileNotFound || opened.error() == DosError::PathNotFound) return target;
    // Refused for writing: what it is, as reading finds it.
    auto probe = dos::open(shell_, target.open_name, dos::OPEN_READ);
    if (probe) {
        Handle h(shell_, *probe);
        auto info = dos::device_information(shell_, h.get());
        target.device = info && (*info & device_info::IS_DEVICE);
        target.exists = !target.device;
        target.writable = false;
    }
    return target;
}

bool CopyRun::copy_pass(const std::string& destination, const std::string& source_name,
                        std::span<const CopyItem> items, OpenMode mode) {
    Target target = examine_target(fill_name(destination, source_name));
    std::vector<std::string> names;
    for (const CopyItem& item : items) {
        names.push_back(fill_name(item.name, source_name));
        auto same = same_file_or_report(names.back(), target.name);
        if (!same) return false;
        if (*same) {
            error_message(shell_, MSG_COPY_ONTO_ITSELF, target.name);
            return false;
        }
    }
    if (shell_.session.line_from_keyboard && mode == OpenMode::Write && !settings.overwrite_all &&
        target.exists) {
        target.writable.reset();  // the file may have changed while the question waited
        switch (ask_choice(shell_, MSG_CHOICE_OVERWRITE, target.name)) {
            case 1: break;
            case 2: return true;
            case 3: settings.overwrite_all = true; break;
            default: return false;
        }
    }
    if (check_break(shell_, BreakCheck::Command)) return false;

    // Every source is opened before the destination is touched.
    auto sources = open_sources(names, items);
    if (!sources) return false;
    auto out = open_output(target, mode);
    if (!out) return false;

    // The date and time go over only from a single file to a file.
    bool keep_stamp = items.size() == 1 && !sources->front().device && !target.device;
    std::optional<dos::FileStamp> stamp;
    for (size_t i = 0; i < sources->size(); ++i) {
        OpenSource& source = (*sources)[i];
        if (keep_stamp) {
            auto got = dos::get_file_stamp(shell_, source.handle->get());
            if (got) stamp = *got;
        }
        bool appending = mode == OpenMode::Append || i > 0;
        print_message(shell_, MSG_COPY_LINE, source.name, appending ? "=>>" : "=>", target.name);
        if (check_break(shell_, BreakCheck::Command)) return false;
        if (!transfer(source, out->handle, target.name)) return false;
        source.handle.reset();
    }
    if ((items.back().mode & COPY_ASCII) && !write_all(out->handle, std::string(1, char(CTRL_Z)))) {
        error_message(shell_, MSG_COPY_WRITE_ERROR, target.name);
        return false;
    }
    if (!out->pending) return true;
    // A copy whose stamp cannot be set keeps the time it was written at: its contents,
    // which are what the copy is for, are complete.
    if (stamp) static_cast<void>(dos::set_file_stamp(shell_, out->handle, *stamp));
    out->pending->close();
    // The finished copy takes the destination's place in one step.
    if (!dos::replace_file(shell_, out->pending->path(), target.open_name)) {
        error_message(shell_, MSG_COPY_WRITE_ERROR, target.name);
        return false;
    }
    out->pending->keep();
    return true;
}

}  // namespace

uint16_t copy_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    CopyRun run(shell);
    OptionHandler handler = option_handler_of(run, &CopyRun::option);
    OptionHandler mode_handler = option_handler_of(run, &CopyRun::mode_option);
    auto line = scan_with_option_variable(shell, "COPYCMD", arguments, handler);
    if (!line) return 1;

    CopyArguments parsed = parse_copy_words(
        line->arguments, run.settings.current_mode(), [&](std::string_view word) -> std::optional<uint8_t> {
            std::string text(word);
            const char* p = text.c_str();
            if (scan_leading_options(shell, p, mode_handler) != OptionStatus::Ok) return std::nullopt;
            return run.settings.current_mode();
        });
    switch (parsed.error) {
        case CopyGrammarError::None: break;
        case CopyGrammarError::ModeRefused: return 1;
        case CopyGrammarError::NothingBeforePlus: error_message(shell, MSG_COPY_PLUS_FIRST); return 1;
        case CopyGrammarError::NothingAfterPlus: error_message(shell, MSG_COPY_PLUS_LAST); return 1;
        case CopyGrammarError::NoSource: error_message(shell, MSG_COPY_NO_FILE); return 1;
    }
    if (!run.expand_directories(parsed.groups)) return 0;
    Destination destination = take_destination(parsed.groups);
    if (destination.error == DestinationError::Concatenation) {
        error_message(shell, MSG_COPY_PLUS_DESTINATION);
        return 0;
    }
    for (const CopyGroup& group : parsed.groups)
        if (!run.copy_one_group(group, destination.name)) break;
    return 0;
}

}  // namespace zorvane::shell
