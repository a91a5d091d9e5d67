# Programs run from the shell: found in the current directory, then along PATH, with COM before EXE before BAT in each place; the tail and the two FCBs reach the program, and its exit code is the error level and the host's exit status.
$ mkdir -p c/bin c/sub d && cp @GUEST@/ARGS.COM c/args.com && cp @GUEST@/ARGS.COM c/foo.com && cp @GUEST@/RELOC.EXE c/foo.exe && cp @GUEST@/HELLO.COM c/bin/foo.com && cp @GUEST@/HELLO.COM c/bin/only.com && cp @GUEST@/HELLO.COM c/bin/hello.exe && echo echo from the batch file > c/prog.bat && cp @GUEST@/ARGS.COM c/bin/prog.com && cp @GUEST@/ARGS.COM c/sub/inner.com && cp @GUEST@/ARGS.COM d/ondisk.com && echo hi > c/notes.txt
# The tail as typed after the word, the FCBs parsed from it, the exit code as the host status.
$ cd c && zorvane /C args 42 b:x.txt *.c
[ 42 b:x.txt *.c]
fcb1 0|42         |
fcb2 2|X       TXT|
? exit 42
$ cd c && zorvane /C 'ARGS.COM,a;b'
[,a;b]
fcb1 0|A          |
fcb2 0|B          |
? exit 0
# The search order: COM before EXE in one place; the current directory before PATH; a BAT in an earlier place before a COM in a later one; "." in PATH takes its own place; a name with a directory ignores PATH; a quoted word is a program too.
$ cd c && zorvane /K rem
< stdin
| echo off
| foo 1
| only
| path C:\\BIN
| only 2
| foo 3
| prog 4
| path C:\\BIN;.
| foo
| hello
| sub\\inner 5
| C:\\SUB\\INNER.COM 6
| sub\\..\\args 7
| "args" 8

C:\>echo off
foo 1
[ 1]
fcb1 0|1          |
fcb2 0|           |
only
Bad command or file name - "ONLY"
path C:\BIN
only 2
Hello from DOS!
[ 2]
foo 3
[ 3]
fcb1 0|3          |
fcb2 0|           |
prog 4
from the batch file
path C:\BIN;.
foo
Hello from DOS!
[]
hello
Hello from DOS!
[]
sub\inner 5
[ 5]
fcb1 0|5          |
fcb2 0|           |
C:\SUB\INNER.COM 6
[ 6]
fcb1 0|6          |
fcb2 0|           |
sub\..\args 7
[ 7]
fcb1 0|7          |
fcb2 0|           |
"args" 8
[ 8]
fcb1 0|8          |
fcb2 0|           |
? exit 8
# A drive letter alone changes the drive (a missing one is refused); with a word after the colon it is a program name.
$ cd c && zorvane --drive D=../d /K rem
< stdin
| echo off
| d:
| ondisk 9
| c:
| q:
| d:ondisk 3
| d:args
| A:X

C:\>echo off
d:
ondisk 9
[ 9]
fcb1 0|9          |
fcb2 0|           |
c:
q:
Invalid drive - Q:
d:ondisk 3
[ 3]
fcb1 0|3          |
fcb2 0|           |
d:args
Bad command or file name - "D:args"
A:X
Bad command or file name - "A:X"
? exit 127
# Words that name no program: wildcards, a file that is not COM, EXE or BAT, a missing name; the error level stays that of the last program, and internal commands leave it too.
$ cd c && zorvane /K rem 2>&1 | grep -v -e '^fcb'
< stdin
| echo off
| args 5
| a*.com
| ar?s
| notes.txt
| notes
| rem

C:\>echo off
args 5
[ 5]
a*.com
Bad command or file name - "A*.com"
ar?s
Bad command or file name - "AR?S"
notes.txt
Bad command or file name - "NOTES.txt"
notes
Bad command or file name - "NOTES"
rem
$ cd c && zorvane /K rem >/dev/null 2>&1
< stdin
| args 5
| notes
| ver
| rem
# A program file DOS cannot load sets the error level to the DOS error, without a message: an empty file, an EXE file that ends inside its header or one whose sizes lie is 11, a program too big for memory 8.
$ cp @GUEST@/HDRCUT.EXE c/trunc.exe && cp @GUEST@/LYING.EXE c/lying.exe && cp @GUEST@/BIGMIN.EXE c/big.exe && : > c/empty.com
$ cd c && zorvane /C empty
? exit 11
$ cd c && zorvane /C trunc
? exit 11
$ cd c && zorvane /C lying.exe x
? exit 11
$ cd c && zorvane /C big
? exit 8
# A shell started from the shell is a program too: it runs its command and ends, and the first shell goes on.
$ cd c && zorvane /K rem
< stdin
| echo off
| z:\\command.com /c args 4
| args 6
...
[ 4]
fcb1 0|4          |
fcb2 0|           |
...
[ 6]
...
? exit 6
