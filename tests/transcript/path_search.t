# PATH elements that lead nowhere are passed over and the search goes on: one too long for a DOS path, a missing drive, no drive letter, a climb above the root, a directory that is not there; an element with a chain of .. reaches its directory, and the program gets its path without them. Names with a directory work from a subdirectory too: ..\PROG.EXE, C:\SUB\..\PROG.
< file c/ENV.TXT lf
| PATH=C:\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;Q:\\NOPE;1:\\;:;Q:;C:\\..\\BIN;C:\\X\\Y\\..\\..\\NOPE;C:\\X\\..\\X\\Y\\..\\..\\TOOLS
$ mkdir -p c/bin c/tools c/x/y c/sub && cp @GUEST@/HELLO.COM c/bin/ENVSHOW.COM && cp @GUEST@/ENVSHOW.COM c/tools/ && cp @GUEST@/ENVEXEC.COM @GUEST@/RELOC.EXE @GUEST@/ARGS.COM c/
$ zorvane --drive C=@TMP@/c --shell 'C:\ENVEXEC.COM /K rem' 2>&1
< stdin
| echo off
| envshow
| pushd sub
| envshow
| ..\\reloc.exe
| ..\\args 3
| c:\\sub\\..\\args 4
| popd

C:\>echo off
envshow
<PATH=C:\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;Q:\NOPE;1:\;:;Q:;C:\..\BIN;C:\X\Y\..\..\NOPE;C:\X\..\X\Y\..\..\TOOLS>
<COMSPEC=Z:\COMMAND.COM>
count 1 path C:\TOOLS\ENVSHOW.COM
pushd sub
envshow
...
count 1 path C:\TOOLS\ENVSHOW.COM
..\reloc.exe
EXE data segment reached
relocations and stack OK
..\args 3
[ 3]
fcb1 0|3          |
fcb2 0|           |
c:\sub\..\args 4
[ 4]
fcb1 0|4          |
fcb2 0|           |
popd
? exit 0
