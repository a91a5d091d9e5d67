# HELP lists every internal command (the same set as the shell's own summary, with the first line of each one's help) and every utility; HELP name is name /?. LOADFIX runs a program above the first 64 KiB.
$ zorvane /C 'z:\help' | tail -15
CHOICE    Waits for a key among a set of choices (for batch menus)
MORE      Shows text one screen at a time
FIND      Searches for a text string in files or in its input
SORT      Sorts its input and writes the lines in order
XCOPY     Copies files and directory trees
ATTRIB    Shows or changes file attributes
MOVE      Moves files and renames files and directories
DELTREE   Deletes a directory with all its files and subdirectories
HELP      Lists the commands, or shows the help of one
TREE      Draws the directory structure of a drive or path
LOADFIX   Runs a program above the first 64K of memory
FC        Compares two files and shows the differences
MEM       Shows the memory in use and free: conventional, upper and XMS

HELP command shows the help of one (as command /? does).
# HELP's internal commands are the shell's (from its own summary, without "?"), each with the first line of its own help.
$ zorvane /C 'z:\help' | tr -d '\r' | sed -n '/^Internal commands:/,/^$/p' | sed '1d;$d' > listed.txt && zorvane /C '?' | tr -d '\r' | sed -n '/^Internal commands available:/,/^$/p' | sed '1d;$d' | tr -s ' ' '\n' | grep -v -x -e '?' -e '' | sort > names.txt && cut -c1-10 listed.txt | tr -d ' ' | sort | cmp - names.txt && while read -r name summary; do first=$(zorvane /C "$name /?" | tr -d '\r' | grep -v '^$' | head -1); [ "$first" = "$summary" ] || echo "$name: $summary / $first"; done < listed.txt && wc -l < names.txt
47
$ zorvane /C 'z:\help dir' | head -3
Displays a list of files and subdirectories in a directory.

DIR [drive:][path][filename] [/P] [/W] [/A[[:]attributes]] [/O[[:]sortorder]]
$ zorvane /C 'z:\help sort' | head -1
Sorts its input and writes the lines in order.
$ zorvane /C 'z:\help a b' 2>&1 >/dev/null; echo "exit $?"
Too many parameters - b
exit 1
# MEMWALK lists the memory chain from inside: under LOADFIX its own blocks start at 1000h.
$ zorvane --umb off --drive C=@GUEST@ /C 'z:\loadfix memwalk' | grep MEMWALK
~ ^10[0-9A-F]{2} M owner 10[0-9A-F]{2} size 0100 MEMWALK$
$ zorvane --umb off --drive C=@GUEST@ /C 'z:\loadfix args 7 two'
[ 7 two]
fcb1 0|7          |
fcb2 0|TWO        |
? exit 7
$ zorvane /C 'z:\loadfix gone' 2>&1 >/dev/null; echo "exit $?"
File not found - gone
exit 255
