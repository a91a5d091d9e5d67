// The command-line editor's keys, over an EditorConsole.
//
// The screen position of every character of the line follows from where the line starts:
// character i stands i cells after the start, row after row. After each write the start is
// worked out again from where the cursor ended up, so a line that wraps and makes the
// screen scroll (at any row, by any number of rows) keeps its characters where they are.
#include "shell/dialogue/line_editor.hpp"

#include <algorithm>

#include "platform/dos/layout/file_attributes.hpp"

namespace zorvane::shell {

namespace {

constexpr size_t CELLS_PER_ROW = 5;

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

long floor_div(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

class Editor {
public:
    Editor(EditorConsole& console, size_t max_length) : console_(console), max_(max_length) {}

    EditedLine run() {
        if (console_.echo_on()) console_.print_prompt();
        record_start();
        size_ = console_.screen_size();
        console_.set_cursor_shape(EditCursor::Normal);
        template_ = clipped(console_.history_get(-1).value_or(""));
        EditedLine result;
        for (;;) {
            sound_owed_beep();
            auto read = console_.read_key();
            if (!read) {
                // The input ended in the middle of a line: what was typed is the line.
                if (!line_.empty()) console_.write("\n");
                result.input_ended = true;
                break;
            }
            uint16_t key = *read;
            redisplay_after_resize();
            // A break that is pending takes the place of the key that was read. A Ctrl-C
            // read as a key clears the line in place; any other break was taken by DOS
            // itself (while the prompt was written, say), which has answered it with ^C
            // and a new line.
            if (console_.take_break() && key != KEY_CTRL_C) {
                restart_after_break();
                previous_key_ = KEY_CTRL_C;
                continue;
            }
            bool was_directory = completed_directory_;
            bool done = handle(key);
            if (was_directory) completed_directory_ = false;
            if (key == KEY_TAB && just_completed_directory_) completed_directory_ = true;
            just_completed_directory_ = false;
            previous_key_ = key;
            if (done) break;
            if (console_.take_break()) restart_after_break();
        }
        console_.set_cursor_shape(EditCursor::Normal);
        sound_owed_beep();
        result.text = line_;
        result.end_requested = end_requested_;
        return result;
    }

private:
    // Returns true when the line is finished.
    bool handle(uint16_t key) {
        switch (key) {
            case KEY_CTRL_C:
            case KEY_ESC:
                erase_line();
                if (key == KEY_CTRL_C && !console_.echo_on()) {
                    console_.set_echo_on();
                    console_.print_prompt();
                    record_start();
                }
                return false;
            case KEY_BACKSPACE: backspace(); return false;
            case KEY_TAB:
                // A second Tab lists the matches, unless the first completed a directory
                // name: then it goes on inside that directory.
                if (cursor_ != line_.size())
                    refuse();
                else if (previous_key_ == KEY_TAB && !completed_directory_)
                    list_matches();
                else
                    complete();
                return false;
            case KEY_CTRL_D:
                if (line_.empty()) {
                    end_requested_ = true;
                    console_.write("\n");
                    return true;
                }
                if (cursor_ < line_.size()) {
                    line_.erase(cursor_, 1);
                    redraw_from(cursor_, 1);
                }
                return false;
            case KEY_CTRL_A:
                if (cursor_ > 0) move_to(cursor_ = 0);
                return false;
            case KEY_CTRL_E:
                if (cursor_ != line_.size()) move_to(cursor_ = line_.size());
                return false;
            case KEY_CTRL_K: delete_range(cursor_, line_.size()); return false;
            case KEY_CTRL_U: delete_range(0, cursor_); return false;
            case KEY_CTRL_W: delete_range(word_start_before(cursor_), cursor_); return false;
            case KEY_CTRL_LEFT: move_to(cursor_ = word_start_before(cursor_)); return false;
            case KEY_CTRL_RIGHT: move_to(cursor_ = next_word_start(cursor_)); return false;
            case KEY_F7: list_history(); return false;
            case KEY_F8: search_history(); return false;
            case KEY_F9: recall_by_number(); return false;
            case KEY_ALT_F7:
                console_.history_clear();
                history_pos_ = 0;
                template_.clear();
                return false;
            case KEY_ENTER:
                if (!line_.empty()) console_.history_add(line_);
                // The next output starts below the whole line, wherever the cursor was in it.
                move_to(line_.size());
                console_.write("\n");
                return true;
            case KEY_F1: copy_template_character(); return false;
            case KEY_F3: copy_template_rest(); return false;
            case KEY_F5: restart_with_template(); return false;
            case KEY_HOME:
                if (cursor_ > 0) {
                    cursor_ = 0;
                    move_to(0);
                }
                return false;
            case KEY_UP: history_up(); return false;
            case KEY_LEFT:
                if (cursor_ > 0) move_to(--cursor_);
                return false;
            case KEY_RIGHT:
                if (cursor_ == line_.size())
                    copy_template_character();
                else
                    move_to(++cursor_);
                return false;
            case KEY_END:
                if (cursor_ != line_.size()) {
                    move_to(0);
                    write_tracked(line_, line_.size());
                    cursor_ = line_.size();
                }
                return false;
            case KEY_DOWN: history_down(); return false;
            case KEY_INS:
                insert_ = !insert_;
                console_.set_cursor_shape(insert_ ? EditCursor::Normal : EditCursor::Solid);
                return false;
            case KEY_DEL:
                if (cursor_ < line_.size()) {
                    line_.erase(cursor_, 1);
                    redraw_from(cursor_, 1);
                }
                return false;
            default: break;
        }
        if (key >= 0x20 && key <= 0xFF)
            type_character(char(key));
        else
            refuse();
        return false;
    }

    // The line is given up and starts again, with the prompt, at the start of the row the
    // cursor is on (DOS has moved to a new row after its ^C).
    void restart_after_break() {
        line_.clear();
        cursor_ = 0;
        ScreenPosition here = console_.cursor();
        if (here.column != 0) {
            console_.set_cursor({0, here.row});
            console_.write(std::string(size_t(here.column), ' '));
            console_.set_cursor({0, here.row});
        }
        if (!console_.echo_on()) console_.set_echo_on();
        console_.print_prompt();
        record_start();
    }

    // A screen that changed its size (a terminal resized) no longer has the line where the
    // editor left it: the line is shown again, with the prompt, from a fresh row.
    void redisplay_after_resize() {
        ScreenSize now = console_.screen_size();
        if (now.columns == size_.columns && now.rows == size_.rows) return;
        size_ = now;
        console_.write("\n");
        if (console_.echo_on()) console_.print_prompt();
        record_start();
        write_tracked(line_, line_.size());
        move_to(cursor_);
    }

    // --- the screen ------------------------------------------------------------------

    int columns() { return std::max(1, console_.screen_size().columns); }

    long linear(ScreenPosition p) { return long(p.row) * columns() + p.column; }

    void record_start() { start_ = linear(console_.cursor()); }

    // The screen cursor to the cell of character `index` (kept on the screen).
    void move_to(size_t index) {
        ScreenSize size = console_.screen_size();
        long cols = std::max(1, size.columns);
        long at = start_ + long(index);
        long row = floor_div(at, cols);
        long column = at - row * cols;
        if (row < 0) row = column = 0;
        if (row >= size.rows) row = std::max(1, size.rows) - 1;
        console_.set_cursor({int(column), int(row)});
    }

    // Writes text whose last character is character end_index - 1 of the line (or a blank
    // behind it); the start follows whatever scrolling the write caused.
    void write_tracked(std::string_view text, size_t end_index) {
        if (text.empty()) return;
        console_.write(text);
        start_ = linear(console_.cursor()) - long(end_index);
    }

    // The line from `from` to its end and `blanks` spaces behind it, the cursor back in place.
    void redraw_from(size_t from, size_t blanks) {
        move_to(from);
        write_tracked(line_.substr(from) + std::string(blanks, ' '), line_.size() + blanks);
        move_to(cursor_);
    }

    void erase_line() {
        size_t n = line_.size();
        move_to(0);
        write_tracked(std::string(n, ' '), n);
        line_.clear();
        cursor_ = 0;
        move_to(0);
    }

    // Shows the whole line again after it changed; blanks cover what a shorter line left.
    void show_line(size_t old_length) {
        size_t blanks = old_length > line_.size() ? old_length - line_.size() : 0;
        move_to(0);
        write_tracked(line_ + std::string(blanks, ' '), line_.size() + blanks);
        move_to(cursor_);
    }

    // A refused key is answered with the beep once the keys typed ahead are handled, so a
    // long paste into a full line is never held up by one tone per key.
    void refuse() { owe_beep_ = true; }

    void sound_owed_beep() {
        if (!owe_beep_ || console_.key_waiting()) return;
        owe_beep_ = false;
        console_.beep();
    }

    std::string clipped(std::string text) const {
        if (text.size() > max_) text.resize(max_);
        return text;
    }

    // --- keys ------------------------------------------------------------------------

    void type_character(char c) {
        if (line_.size() >= max_) {
            refuse();
            return;
        }
        if (insert_ && cursor_ < line_.size()) {
            line_.insert(cursor_, 1, c);
            ++cursor_;
            redraw_from(cursor_ - 1, 0);
            return;
        }
        if (cursor_ == line_.size())
            line_.push_back(c);
        else
            line_[cursor_] = c;
        ++cursor_;
        write_tracked(std::string(1, c), cursor_);
    }

    void backspace() {
        if (cursor_ == 0 || line_.empty()) return;
        if (cursor_ == line_.size()) {
            line_.pop_back();
            --cursor_;
            if (console_.cursor().column != 0) {
                console_.write("\b \b");
            } else {
                move_to(cursor_);
                write_tracked(" ", cursor_ + 1);
                move_to(cursor_);
            }
            return;
        }
        line_.erase(cursor_ - 1, 1);
        --cursor_;
        redraw_from(cursor_, 1);
    }

    void copy_template_character() {
        if (template_.size() <= cursor_ || cursor_ >= max_) return;
        char c = template_[cursor_];
        if (cursor_ < line_.size())
            line_[cursor_] = c;
        else
            line_.push_back(c);
        ++cursor_;
        write_tracked(std::string(1, c), cursor_);
    }

    void copy_template_rest() {
        if (template_.size() <= line_.size() || line_.size() >= max_) return;
        std::string rest = template_.substr(line_.size(), max_ - line_.size());
        move_to(line_.size());
        line_ += rest;
        cursor_ = line_.size();
        write_tracked(rest, line_.size());
    }

    void restart_with_template() {
        template_ = line_;
        erase_line();
        move_to(0);
        console_.write("@");
        ScreenSize size = console_.screen_size();
        long cols = std::max(1, size.columns);
        long row = std::clamp<long>(floor_div(start_, cols), 0, std::max(1, size.rows) - 1);
        long column = start_ - floor_div(start_, cols) * cols;
        if (row < size.rows - 1) {
            ++row;
        } else {
            console_.write("\n");  // the screen scrolls; the line starts again on the last row
        }
        start_ = row * cols + column;
        cursor_ = 0;
        move_to(0);
    }

    void show_new_line(std::string text) {
        erase_line();
        line_ = clipped(std::move(text));
        cursor_ = line_.size();
        move_to(0);
        write_tracked(line_, line_.size());
    }

    void history_up() {
        auto entry = console_.history_get(history_pos_ - 1);
        if (!entry) return;
        --history_pos_;
        template_ = clipped(*entry);
        show_new_line(*entry);
        if (auto older = console_.history_get(history_pos_ - 1)) template_ = clipped(*older);
    }

    void history_down() {
        if (history_pos_ == 0) return;
        template_ = line_;
        ++history_pos_;
        show_new_line(console_.history_get(history_pos_).value_or(""));
    }

    void complete() {
        CompletionWord word = completion_word(line_);
        Completion c = complete_line(line_, console_.find_names(word.pattern), max_);
        if (!c.found) {
            refuse();
            return;
        }
        size_t old_length = line_.size();
        line_ = c.line;
        cursor_ = line_.size();
        show_line(old_length);
        if (!c.unique) refuse();
        just_completed_directory_ = c.unique && !line_.empty() && line_.back() == '\\';
    }

    // --- word moves and deletions ----------------------------------------------------

    size_t word_start_before(size_t at) const {
        while (at > 0 && line_[at - 1] == ' ') --at;
        while (at > 0 && line_[at - 1] != ' ') --at;
        return at;
    }

    size_t next_word_start(size_t at) const {
        while (at < line_.size() && line_[at] != ' ') ++at;
        while (at < line_.size() && line_[at] == ' ') ++at;
        return at;
    }

    // Removes line[from, to) and leaves the cursor at `from`.
    void delete_range(size_t from, size_t to) {
        if (from >= to) return;
        size_t old_length = line_.size();
        line_.erase(from, to - from);
        cursor_ = from;
        show_line(old_length);
    }

    // --- the history keys ------------------------------------------------------------

    // The entries oldest first, as the history offers them.
    std::vector<std::string> history_entries() {
        std::vector<std::string> entries;
        for (int relative = -1; auto entry = console_.history_get(relative); --relative)
            entries.push_back(*entry);
        std::reverse(entries.begin(), entries.end());
        return entries;
    }

    // The line shown again below whatever was written under it.
    void show_line_below() {
        if (console_.echo_on()) console_.print_prompt();
        record_start();
        write_tracked(line_, line_.size());
        move_to(cursor_);
    }

    void list_history() {
        std::vector<std::string> entries = history_entries();
        if (entries.empty()) {
            refuse();
            return;
        }
        move_to(line_.size());
        console_.write("\n");
        for (size_t i = 0; i < entries.size(); ++i) console_.show_history_line(int(i + 1), entries[i]);
        show_line_below();
    }

    // F8: the next older entry that begins with what stands before the cursor; the cursor
    // stays where it is, so F8 again goes on searching.
    void search_history() {
        std::string typed = line_.substr(0, cursor_);
        for (int relative = history_pos_ - 1; auto entry = console_.history_get(relative); --relative) {
            if (entry->compare(0, typed.size(), typed) != 0 || *entry == line_) continue;
            history_pos_ = relative;
            size_t keep = cursor_;
            size_t old_length = line_.size();
            line_ = clipped(*entry);
            cursor_ = std::min(keep, line_.size());
            show_line(old_length);
            return;
        }
        refuse();
    }

    // F9: asks for a number from the F7 list and puts that entry on the line.
    void recall_by_number() {
        std::vector<std::string> entries = history_entries();
        if (entries.empty()) {
            refuse();
            return;
        }
        move_to(line_.size());
        console_.write("\n");
        console_.ask_line_number();
        std::string digits;
        for (;;) {
            auto key = console_.read_key();
            if (!key || *key == KEY_ESC || *key == KEY_CTRL_C) {
                digits.clear();
                break;
            }
            if (*key == KEY_ENTER) break;
            if (*key == KEY_BACKSPACE && !digits.empty()) {
                digits.pop_back();
                console_.write("\b \b");
            } else if (*key >= '0' && *key <= '9' && digits.size() < 4) {
                digits.push_back(char(*key));
                console_.write(std::string(1, char(*key)));
            }
        }
        console_.write("\n");
        int number = digits.empty() ? 0 : std::stoi(digits);
        if (number >= 1 && number <= int(entries.size())) {
            line_ = clipped(entries[size_t(number - 1)]);
            cursor_ = line_.size();
            history_pos_ = number - 1 - int(entries.size());
        } else {
            refuse();
        }
        show_line_below();
    }

    void list_matches() {
        CompletionWord word = completion_word(line_);
        std::vector<std::string> cells;
        for (const FoundName& f : console_.find_names(word.pattern)) {
            if (f.name.empty() || f.name[0] == '.') continue;
            cells.push_back(completes_as_directory(f.attribute) ? "[" + f.name + "]" : f.name);
        }
        if (cells.empty()) {
            refuse();
            return;
        }
        move_to(line_.size());
        console_.write("\n");
        // More rows of names than the screen holds: the user is asked first.
        size_t rows = (cells.size() + CELLS_PER_ROW - 1) / CELLS_PER_ROW;
        if (rows + 1 >= size_t(std::max(1, console_.screen_size().rows)) &&
            !console_.confirm_listing(cells.size())) {
            show_line_below();
            return;
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            console_.show_match_cell(cells[i]);
            if ((i + 1) % CELLS_PER_ROW == 0) console_.write("\n");
        }
        if (cells.size() % CELLS_PER_ROW != 0) console_.write("\n");
        if (console_.echo_on()) console_.print_prompt();
        record_start();
        write_tracked(line_, line_.size());
    }

    EditorConsole& console_;
    size_t max_;
    std::string line_;
    size_t cursor_ = 0;
    bool insert_ = true;
    std::string template_;
    int history_pos_ = 0;
    uint16_t previous_key_ = 0;
    long start_ = 0;   // screen cell of the line's first character: row * columns + column
    ScreenSize size_;  // the screen's size when the line was last shown whole
    bool owe_beep_ = false;
    bool end_requested_ = false;
    // The last Tab completed a directory name, so the next goes on inside it.
    bool completed_directory_ = false;
    bool just_completed_directory_ = false;
};

}  // namespace

EditedLine read_edited_line(EditorConsole& console, size_t max_length) {
    return Editor(console, max_length).run();
}

CompletionWord completion_word(std::string_view line) {
    CompletionWord w;
    size_t space = line.rfind(' ');
    w.word_start = space == std::string_view::npos ? 0 : space + 1;
    std::string_view word = line.substr(w.word_start);
    w.lower_case = !line.empty() && line.back() >= 'a' && line.back() <= 'z';
    size_t separator = word.find_last_of("\\:");
    w.directory =
        std::string(separator == std::string_view::npos ? std::string_view() : word.substr(0, separator + 1));
    std::string_view rest = word.substr(w.directory.size());
    w.pattern = std::string(word) + (rest.find('.') != std::string_view::npos ? "*" : "*.*");
    return w;
}

bool completes_as_directory(uint8_t attribute) {
    using namespace file_attr;
    return (attribute & DIRECTORY) != 0 && (attribute & ~(DIRECTORY | ARCHIVE)) == 0;
}

Completion complete_line(std::string_view line, const std::vector<FoundName>& names, size_t max_length) {
    CompletionWord w = completion_word(line);
    std::optional<std::string> prefix;
    bool ambiguous = false;
    for (const FoundName& f : names) {
        if (f.name.empty() || f.name[0] == '.') continue;
        std::string candidate = f.name;
        if (w.lower_case) std::transform(candidate.begin(), candidate.end(), candidate.begin(), ascii_lower);
        candidate += completes_as_directory(f.attribute) ? '\\' : ' ';
        if (!prefix) {
            prefix = candidate;
            continue;
        }
        size_t i = 0;
        while (i < prefix->size() && i < candidate.size() && (*prefix)[i] == candidate[i]) ++i;
        if (i < prefix->size()) {
            prefix->resize(i);
            ambiguous = true;
        }
    }
    Completion c;
    if (!prefix) {
        c.line = std::string(line);
        return c;
    }
    c.found = true;
    c.line = std::string(line.substr(0, w.word_start)) + w.directory + *prefix;
    bool cut = c.line.size() > max_length;
    if (cut) c.line.resize(max_length);
    c.unique = !ambiguous && !cut;
    return c;
}

}  // namespace zorvane::shell
