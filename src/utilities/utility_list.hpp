// The list of the utilities on the system drive: one row each, with its name (the file
// Z:\NAME.COM), the function that runs it and the line HELP shows for it. The table, the
// declarations and HELP's list all come from this one list.
#pragma once

#define ZORVANE_UTILITIES(X)                                                              \
    X(CHOICE, choice_main, "Waits for a key among a set of choices (for batch menus)")    \
    X(MORE, more_main, "Shows text one screen at a time")                                 \
    X(FIND, find_main, "Searches for a text string in files or in its input")             \
    X(SORT, sort_main, "Sorts its input and writes the lines in order")                   \
    X(XCOPY, xcopy_main, "Copies files and directory trees")                              \
    X(ATTRIB, attrib_main, "Shows or changes file attributes")                            \
    X(MOVE, move_main, "Moves files and renames files and directories")                   \
    X(DELTREE, deltree_main, "Deletes a directory with all its files and subdirectories") \
    X(HELP, help_main, "Lists the commands, or shows the help of one")                    \
    X(TREE, tree_main, "Draws the directory structure of a drive or path")                \
    X(LOADFIX, loadfix_main, "Runs a program above the first 64K of memory")              \
    X(FC, fc_main, "Compares two files and shows the differences")                        \
    X(MEM, mem_main, "Shows the memory in use and free: conventional, upper and XMS")
