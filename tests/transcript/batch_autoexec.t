# A permanent shell (/P) runs \AUTOEXEC.BAT, or the batch file named with /P, before its prompt; /D skips it. (The host's note that a permanent shell whose input ended stops the PC goes to stderr, left out here.)
< file autoexec.bat
| @echo off
| echo autoexec ran
| call second.bat
< file second.bat
| @echo second ran
< file other.bat
| @echo other ran
$ printf 'echo typed\r\n' | timeout 10 zorvane /P 2>/dev/null | head -7

~ ^Zorvane version .*$

autoexec ran
second ran
C:\>echo typed
typed
$ printf 'echo typed\r\n' | timeout 10 zorvane /P:other.bat 2>/dev/null | head -6

~ ^Zorvane version .*$

other ran

C:\>echo typed
$ timeout 10 zorvane /P /D </dev/null 2>/dev/null | head -3

~ ^Zorvane version .*$
Bypassing '\autoexec.bat'
