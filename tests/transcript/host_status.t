# The host's side of a shell run: its exit status is the shell's last error level when the shell ends normally, arguments in UTF-8 reach the PC in its code page, and -h is --help.
$ cp @GUEST@/ARGS.COM args.com && cp @GUEST@/RUN.COM run.com
$ zorvane /C args 3 >/dev/null
? exit 3
# Internal commands and names that are not found leave the error level alone.
$ printf 'args 9\r\nver\r\nnosuch\r\n' | zorvane /K rem >/dev/null 2>&1
? exit 9
$ zorvane /C ver >/dev/null
? exit 0
# A shell started by a program ends with status 0, as DOS expects; only the first shell reports its error level to the host.
$ zorvane --shell 'C:\RUN.COM Z:\COMMAND.COM /C args 5' | tail -1
ended type 0 code 0
$ zorvane /C 'echo über señor'
über señor

$ zorvane --codepage 850 /C 'echo Ø'
Ø

$ zorvane /C 'echo Ø'
zorvane: the command line holds a character that code page 437 has no byte for (U+00D8)
? exit 127
$ zorvane -h | head -1
Usage: zorvane [host options] [--] [shell options and command]
$ zorvane --help | grep -c 'last error level'
1
