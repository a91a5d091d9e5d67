// MEMORY, which reports the shell's own memory (environment, context segment and its
// kinds, the scratch room of the transient data), and CHCP, which shows and sets the
// global code page through DOS.
#include "shell/commands/memory_commands.hpp"

#include "platform/dos/layout/psp.hpp"
#include "shell/core/context_store.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/int21.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// The context kind that has no command of its own.
constexpr uint8_t CTX_OTHER = 0x06;

uint16_t item_count(const ContextKindState& kind) {
    return kind.lowest < kind.highest ? uint16_t(kind.highest - kind.lowest) : uint16_t(0);
}

}  // namespace

uint16_t memory_command(Shell& shell, std::string_view) {
    uint16_t environment = shell.memory().read16(GuestAddress{shell.psp, psp::ENVIRONMENT});
    print_message(shell, MSG_MEMORY_ENVIRONMENT, block_size_bytes(shell, environment),
                  env_free_size(shell, environment));
    uint16_t context = shell.context.context_segment;
    print_message(shell, MSG_MEMORY_CONTEXT, block_size_bytes(shell, context), env_free_size(shell, context));
    struct Kind {
        uint8_t kind;
        uint16_t message;
        bool has_limit;
    };
    const Kind kinds[] = {
        {CTX_ALIAS, MSG_MEMORY_ALIASES, true},     {CTX_HISTORY, MSG_MEMORY_HISTORY, true},
        {CTX_DIRSTACK, MSG_MEMORY_DIRSTACK, true}, {CTX_LASTDIR, MSG_MEMORY_LASTDIR, false},
        {CTX_OTHER, MSG_MEMORY_KIND_06, false},
    };
    for (const Kind& k : kinds) {
        const ContextKindState& state = context_kind(shell, k.kind);
        if (k.has_limit)
            print_message(shell, k.message, state.limit, state.used, item_count(state));
        else
            print_message(shell, k.message, state.used, item_count(state));
    }
    // The shell's heap in guest memory is the scratch room of its transient data.
    print_message(shell, MSG_MEMORY_HEAP, uint32_t(shell.scratch_size));
    return 0;
}

uint16_t chcp_command(Shell& shell, std::string_view arguments) {
    auto pages = dos::get_code_pages(shell);
    if (!pages) {
        error_message(shell, MSG_CHCP_UNREADABLE);
        return 1;
    }
    std::string text(arguments);
    const char* p = skip_delimiters(text.c_str());
    if (*p == 0) {
        print_message(shell, MSG_CHCP_SHOW, pages->active, pages->system);
        return 0;
    }
    const char* digits = p;
    uint16_t number = 0;
    while (*p >= '0' && *p <= '9') number = uint16_t(number * 10 + (*p++ - '0'));
    if (p == digits || *skip_delimiters(p) != 0) {
        error_message(shell, MSG_SYNTAX_ERROR_NEAR, std::string(digits));
        return 1;
    }
    shell.country.current = false;
    if (!dos::set_code_page(shell, number, pages->system)) {
        error_message(shell, MSG_CHCP_NOT_CHANGED);
        return 1;
    }
    return 0;
}

}  // namespace zorvane::shell
