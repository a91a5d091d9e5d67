// The list of the utilities on the system drive: one row each, with its name (the file
// Z:\NAME.COM), the function that runs it and the line HELP shows for it. The table, the
// declarations and HELP's list all come from this one list.
#pragma once

#define ZORVANE_UTILITIES(X) \
    X(CHOICE, choice_main, "Waits for a key among a set of choices (for batch menus)")
