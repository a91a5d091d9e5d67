# A permanent shell (/P) runs \AUTOEXEC.BAT, or the batch file named with /P, before its prompt; /D skips it. (The host's note that a permanent shell whose input ended stops the PC goes to stderr, left out here.)
$ printf '@echo off\r\necho autoexec ran\r\ncall second.bat\r\n' > autoexec.bat && printf '@echo second ran\r\n' > second.bat && printf '@echo other ran\r\n' > other.bat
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
