# The host's exit status is that of the shell's last command line: a program's exit code, 127 for a name that is not found, 1 for an internal command that failed, 0 otherwise; ERRORLEVEL stays the DOS one. Arguments in UTF-8 reach the PC in its code page, and -h is --help.
$ cp @GUEST@/ARGS.COM args.com && cp @GUEST@/RUN.COM run.com && cp @GUEST@/CTRLC.COM ctrlc.com && mkdir sub
$ zorvane /C args 3 >/dev/null
? exit 3
$ for c in ver 'args 0' 'args 7' 'args 255' nosuch 'nosuch.com' '*.com' 'type nosuch.txt' 'copy nosuch.txt x.txt' 'del nosuch.txt' 'ren nosuch.txt y.txt' 'md sub' 'rd nosuch' 'cd nosuch' 'dir nosuch.*' 'ver.' 'echo x > nosuch\x.txt' 'type < nosuch.txt' 'q:' 'set' 'if exist nosuch.txt nosuch' 'goto x' 'for %f in (a b) do type %f' 'for %f in (args.com nosuch) do type %f > nul'; do zorvane /C "$c" >/dev/null 2>&1; echo "$c: $?"; done
ver: 0
args 0: 0
args 7: 7
args 255: 255
nosuch: 127
nosuch.com: 127
*.com: 127
type nosuch.txt: 1
copy nosuch.txt x.txt: 1
del nosuch.txt: 1
ren nosuch.txt y.txt: 1
md sub: 1
rd nosuch: 1
cd nosuch: 1
dir nosuch.*: 1
ver.: 1
echo x > nosuch\x.txt: 1
type < nosuch.txt: 1
q:: 1
set: 0
if exist nosuch.txt nosuch: 0
goto x: 0
for %f in (a b) do type %f: 1
for %f in (args.com nosuch) do type %f > nul: 1
# EXIT with a number ends the shell with that error level and status; EXIT alone keeps the status of the line before it; EXIT with other text is EXIT alone.
$ for c in 'exit' 'exit 9' 'exit 0' ' exit  255 ' 'exit 256' 'exit 9 9' 'exit x'; do zorvane /C "$c" >/dev/null; echo "$c: $?"; done
exit: 0
exit 9: 9
exit 0: 0
 exit  255 : 255
exit 256: 0
exit 9 9: 0
exit x: 0
$ printf 'args 4 > nul\r\nexit\r\n' | zorvane /K rem >/dev/null
? exit 4
$ printf 'nosuch\r\nexit\r\n' | zorvane /K rem >/dev/null 2>&1
? exit 127
$ printf 'args 4 > nul\r\nexit 0\r\n' | zorvane /K rem >/dev/null
$ zorvane /C 'run %COMSPEC% /C exit 5' | grep ended
ended type 0 code 5
# Internal commands and names that are not found leave the error level alone; the shell's status is its last line's.
$ printf 'args 9 > nul\r\nver > nul\r\nnosuch\r\necho level %%errorlevel%%\r\n' | zorvane /K 'echo off' 2>/dev/null | grep '^level'
level 9
$ printf 'args 9 > nul\r\nver > nul\r\nnosuch\r\n' | zorvane /K 'echo off' >/dev/null 2>&1
? exit 127
# A batch file ends with the status of its last command, a CALLed one's included.
< file last.bat
| @echo off
| %1 %2 %3
| %4 %5 %6
< file outer.bat
| @echo off
| call last.bat args 2 x nosuch
< file early.bat
| @echo off
| args 6 > nul
| exit
| echo never
< file level.bat
| @echo off
| exit 6
| echo never
$ for a in 'nosuch x x args 4' 'args 4 x ver' 'args 4 x nosuch' 'type nosuch.txt x echo done' 'echo done x type nosuch.txt' 'args 4'; do zorvane /C last.bat $a >/dev/null 2>&1; echo "$a: $?"; done
nosuch x x args 4: 4
args 4 x ver: 0
args 4 x nosuch: 127
type nosuch.txt x echo done: 0
echo done x type nosuch.txt: 1
args 4: 4
$ zorvane /C outer.bat >/dev/null 2>&1
? exit 127
$ zorvane /C early.bat >/dev/null
? exit 6
$ zorvane /C level.bat >/dev/null
? exit 6
# A break that ends the run is 130, as host shells report it; a program's own exit code 3 stays 3, and a program ended by Ctrl-C leaves the error level 3.
< file loop.bat
| @echo off
| :top
| goto top
$ (sleep 0.3; printf '\003'; sleep 0.2; printf 'y') | timeout 10 zorvane /C loop.bat >/dev/null
? exit 130
$ zorvane /C ctrlc
< stdin raw
| \x03\c
# The program may get to print its line before the break is seen.
...
^C
? exit 130
$ printf '\003echo level %%errorlevel%%\r\n' | zorvane /K ctrlc
...
^C

C:\>echo level %errorlevel%
level 3

C:\>
$ zorvane /C args 3 > /dev/null
? exit 3
$ timeout --preserve-status -s INT 1 zorvane /C loop.bat >/dev/null
? exit 130
# A shell started by a program ends with status 0, as DOS expects; only the first shell reports its status to the host.
$ zorvane --shell 'C:\RUN.COM Z:\COMMAND.COM /C args 5' | tail -1
ended type 0 code 0
$ zorvane /C 'echo über señor'
über señor
$ zorvane --codepage 850 /C 'echo Ø'
Ø
$ zorvane /C 'echo Ø'
zorvane: the command line holds a character that code page 437 has no byte for (U+00D8)
? exit 2
$ zorvane -h | head -1
Usage: zorvane [host options] [--] [shell options and command]
$ zorvane --help | grep -c 'not found'
1
