# A first word that is a host path to a COM, EXE or BAT file maps its folder as drive C: (the next free letter when C: is given) and runs it there, with or without /C; a path that cannot be run is named in the error, with status 2 and no PC started.
$ mkdir -p dos/sub other && cp @GUEST@/ARGS.COM dos/ && cp @GUEST@/ARGS.COM dos/sub/ && printf '@echo off\r\necho %%0 in %%_CWD%% with %%1\r\nargs %%1 > nul\r\n' > dos/sub/INSTALL.BAT && cp @GUEST@/ARGS.COM 'dos/long name.com' && mkdir dos/dir.exe
$ zorvane ./dos/ARGS.COM 7 x
[ 7 x]
fcb1 0|7          |
fcb2 0|X          |
? exit 7
$ zorvane /C @TMP@/dos/ARGS.COM 3 > /dev/null
? exit 3
$ zorvane dos/sub/INSTALL.BAT 5
C:\INSTALL.BAT in C:\ with 5
? exit 5
$ zorvane --drive C=other /C dos/sub/install.bat 4
zorvane: program not found: dos/sub/install.bat
? exit 2
$ zorvane --drive C=other /C dos/sub/INSTALL.BAT 4
D:\INSTALL.BAT in D:\ with 4
? exit 4
$ printf 'echo typed at %%_CWD%%\r\n' | zorvane /K dos/sub/INSTALL.BAT 6

C:\INSTALL.BAT in C:\ with 6
C:\>echo typed at %_CWD%
typed at C:\

C:\>
? exit 0
$ zorvane ./dos/NOPE.EXE
zorvane: program not found: ./dos/NOPE.EXE
? exit 2
$ zorvane ./dos/dir.exe
zorvane: program is a directory: ./dos/dir.exe
? exit 2
$ zorvane './dos/long name.com'
zorvane: program has no DOS name (8.3 letters, digits and signs): ./dos/long name.com; rename it, or map its folder with --drive
? exit 2
# A word with only a leading slash is an option unless such a file exists.
$ zorvane /X.COM < /dev/null 2>&1 | head -1
Invalid switch - /X.COM
# A command line given as one word names no file: the shell runs it, its slashes are switches.
$ zorvane /C 'echo a/b x.com'
a/b x.com
? exit 0
$ printf 'a\r\n' > P.COM && printf 'b\r\n' > Q.COM && zorvane --drive C=. /C 'z:\fc /b p.com q.com'
Comparing files P.COM and Q.COM
00000000: 61 62

? exit 1
