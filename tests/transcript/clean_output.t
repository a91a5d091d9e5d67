# A /C run into a host pipe or file writes exactly what its commands write: no empty line before a batch file's first output or after the last command. -q leaves out the banner and the command summary; a screen keeps its empty lines.
$ x=$(zorvane /C ver); printf '[%s]\n' "$x" | head -1
~ ^\[Zorvane version .*\]$
$ zorvane /C echo hi | od -An -c
   h   i  \n
< file show.bat
| @echo off
| echo first
| echo last
< file echoed.bat
| echo shown
| echo.
$ zorvane /C show.bat | od -An -c
   f   i   r   s   t  \n   l   a   s   t  \n
$ zorvane /C echoed.bat
C:\>echo shown
shown
C:\>echo.

# The same commands on a screen (and with a terminal's standard output) keep the line breaks that set commands apart.
$ zorvane --console=headless --screen 60x6 --screen-dump - /C show.bat

first
last
# An interactive shell fed from a pipe keeps its dialogue: prompts and echoed lines; -q and --quiet take away the banner and the summary only.
$ printf 'echo hi\r\n' | zorvane -q
C:\>echo hi
hi

C:\>
$ printf 'echo hi\r\n' | zorvane --quiet | wc -l
4
$ printf 'echo hi\r\n' | zorvane | grep -c -e '^Zorvane version' -e 'Internal commands available'
2
$ zorvane -q /P /D < /dev/null 2>/dev/null | grep -c 'Zorvane version'
0
? exit 1
$ zorvane /P /D < /dev/null 2>/dev/null | grep -c 'Zorvane version'
1
