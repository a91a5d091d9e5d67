# The first shell's environment holds COMSPEC, PATH (Z:\, so that the system drive's programs are found) and what --env gives it: NAME=VALUE, or NAME copied from the host (left out when the host has none or the value is empty); nothing else of the host's environment leaks in. Values reach the PC in its code page.
$ HOME=/home/user ZV_TEST=abc zorvane --env FOO=bar --env zv_lower=x --env ZV_TEST --env ZV_UNSET --env HOME --env 'EMPTY=' --env 'WORDS=a b=c' /C set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
FOO=bar
ZV_LOWER=x
ZV_TEST=abc
HOME=/home/user
WORDS=a b=c
$ ZV_TEST=abc zorvane /C set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
# PATH finds the utilities on Z:; --env PATH=... and the PATH command replace it.
$ zorvane /C 'find /c "a" < nul'
0
? exit 1
$ zorvane --env 'PATH=C:\BIN' /C set
COMSPEC=Z:\COMMAND.COM
PATH=C:\BIN
$ zorvane -q /K 'path c:\'
< stdin
| find /c "a" < nul

C:\>find /c "a" < nul
Bad command or file name - "FIND"

C:\>
? exit 127
# The first shell's environment has room for 2,048 bytes; /E:n gives it another size.
$ zorvane /C 'set /i'
Size of environment segment: 2048 bytes; unused: 2013
? exit 1
$ zorvane /E:512 /C 'set /i'
Size of environment segment: 512 bytes; unused: 477
? exit 1
$ zorvane --env 'CAFE=café' /C 'echo %CAFE%'
café
$ zorvane --env 'X=Ø' /C set
zorvane: --env X=Ø: code page 437 has no byte for a character of it
? exit 2
$ zorvane --env '=x' /C set
zorvane: --env wants NAME=VALUE or NAME, got '=x'
? exit 2
# A program sees the variables, and a nested shell gets them from it.
$ zorvane --env FOO=bar /C '%COMSPEC% /C echo %FOO% nested'
bar nested

# An interactive shell runs $XDG_CONFIG_HOME/zorvane/autoexec.bat first (from a read-only drive of its own), or the file --autoexec names; --autoexec none runs none, and a /C run none either.
$ mkdir -p cfg/zorvane && printf '@echo off\r\necho started from %%0\r\nset GREETING=hello\r\n' > cfg/zorvane/autoexec.bat && printf 'echo other start\r\n' > other.bat
$ XDG_CONFIG_HOME=@TMP@/cfg zorvane -q --console=headless --screen 40x6 --keys 'echo %greeting%{Enter}' --screen-dump -

started from Y:\AUTOEXEC.BAT
C:\>echo %greeting%
hello

C:\>
$ XDG_CONFIG_HOME=@TMP@/cfg zorvane -q --autoexec none --console=headless --screen 40x6 --keys 'echo %greeting%{Enter}' --screen-dump -
C:\>echo %greeting%
ECHO is on

C:\>
$ XDG_CONFIG_HOME= HOME=@TMP@/nohome zorvane -q --autoexec @TMP@/other.bat --console=headless --screen 40x12 --keys 'echo {Enter}' --screen-dump - /K echo after

C:\>echo other start
other start

after

C:\>echo
ECHO is on

C:\>
$ XDG_CONFIG_HOME=@TMP@/cfg zorvane /C echo a /C run
a /C run
$ XDG_CONFIG_HOME=@TMP@/cfg zorvane --autoexec @TMP@/missing.bat --console=headless --screen-dump - --keys x
~ ^zorvane: start-up batch file not found: /.*/missing\.bat$
? exit 2
