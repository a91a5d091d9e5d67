// The record of one running batch file or FOR loop, and what the batch layer works with on
// top of the dialogue: the stack of those records, newest on top, each owning the one
// below it, and the echo state that every record saves and restores.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

// The DOS find first/next record, kept as its 43 bytes between two searches.
inline constexpr size_t FIND_RECORD_SIZE = 43;
using FindRecordBytes = std::array<uint8_t, FIND_RECORD_SIZE>;

struct BatchContext {
    std::unique_ptr<BatchContext> next;  // the older context below this one
    // The batch file's DOS handle; open only while read_batch_line runs, so that a batch
    // file may change, move or delete itself and no handle stays open under a program.
    std::optional<uint16_t> file;
    std::optional<std::string> path;          // fully qualified; none in a FOR context or CALL's placeholder
    std::optional<std::string> name;          // as the user typed it: parameter %0
    std::optional<std::string> for_command;   // FOR: the command after DO, unexpanded
    std::optional<std::string> for_variable;  // FOR: all leading percent signs and the letter
    std::vector<std::string> args;            // %1 onwards, or the elements of a FOR set
    std::optional<std::string> goto_label;    // while set, lines are skipped up to the label
    // FOR: the running directory search of a wildcard element.
    std::optional<FindRecordBytes> find_record;
    // Bytes of the file read through the handle open now, from `read_bytes_at` on: the
    // turns of one read (the lines a label search passes over) take their lines from them
    // instead of reading each line again. They go with the handle.
    std::vector<uint8_t> read_bytes;
    uint32_t read_bytes_at = 0;
    uint32_t position = 0;     // read position after the last line read
    uint32_t line_number = 0;  // of the last line read, 1 for the first
    // A batch file's SHIFT offset; in a FOR loop the 1-based index of the current element.
    int16_t shift = 0;
    bool saved_echo = false;  // echo_on when the record was pushed
    bool opened_now = false;  // the current read opened the file and closes it again
    bool restart = true;      // the next read starts at the top of the file

    bool is_for() const { return for_variable.has_value(); }
    size_t arg_count() const { return args.size(); }

    BatchContext() = default;
    BatchContext(const BatchContext&) = delete;
    BatchContext& operator=(const BatchContext&) = delete;
    // Unlinks the contexts below one by one, so that a deep stack is not freed by recursion.
    ~BatchContext() {
        while (next) next = std::move(next->next);
    }
};

struct BatchRunContext : DialogueContext {
    using DialogueContext::DialogueContext;

    // The running batch files and FOR loops; null when none runs.
    std::unique_ptr<BatchContext> current_batch;
    // Whether batch lines are echoed after the prompt (and the prompt shown at all).
    bool echo_on = true;
};

}  // namespace zorvane::shell
