# --trace writes each line the shell runs to stderr after expansion, with the batch file's name and line (a FOR loop's lines with the FOR line's), as sh -x does; lines of no batch file come as "+ text". Standard output is as without it.
< file install.bat
| @echo off
| rem copy the game
| set DEST=%1
| if "%DEST%"=="" goto usage
| for %%f in (a b) do echo %%f to %DEST%
| call part.bat
| goto end
| :usage
| echo usage
| :end
< file part.bat
| echo in part > nul
$ zorvane --trace /C install.bat 'C:\GAME' 2>&1 >/dev/null
+ install.bat C:\GAME
INSTALL.BAT:1: echo off
INSTALL.BAT:2: rem copy the game
INSTALL.BAT:3: set DEST=C:\GAME
INSTALL.BAT:4: if "C:\GAME"=="" goto usage
INSTALL.BAT:5: for %%f in (a b) do echo %%f to %DEST%
INSTALL.BAT:5: echo a to C:\GAME
INSTALL.BAT:5: echo b to C:\GAME
INSTALL.BAT:6: call part.bat
PART.BAT:1: echo in part > nul
INSTALL.BAT:7: goto end
$ zorvane --trace /C install.bat 2>&1 >/dev/null | tail -2
INSTALL.BAT:4: if ""=="" goto usage
INSTALL.BAT:9: echo usage
$ zorvane --trace /C install.bat 'C:\GAME' 2>/dev/null
a to C:\GAME
b to C:\GAME
$ zorvane /C install.bat 'C:\GAME'
a to C:\GAME
b to C:\GAME
$ printf 'echo %%COMSPEC%%\r\n' | zorvane -q --trace 2>&1 >/dev/null
+ echo Z:\COMMAND.COM
$ zorvane --trace /C 'echo café' 2>&1 >/dev/null
+ echo café
