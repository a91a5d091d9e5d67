# The file and directory commands: DEL and ERASE, REN, MD, RD, CD, CDD, TYPE, TRUENAME, VOL and WHICH, their main paths and errors.
$ mkdir -p @TMP@/c/sub/inner @TMP@/c/bin && cd @TMP@/c && printf 'one\r\n' > a.txt && printf 'two\r\n' > b.txt && printf 'bak\r\n' > x.bak && printf 'line 1\r\nline 2\nlone\rcr\r\n\032after' > t.txt && printf 'ro' > ro.txt && chmod 444 ro.txt && printf 's' > sub/s.txt && printf 'x' > 'A long name.html' && printf 'x' > bin/tool.com && printf 'x' > bin/run.bat
# DEL: a pattern, the count of files removed; *.* asks first (No keeps everything); /P asks per file; /V names each file; a read-only file gives the DOS error; a directory means its files.
$ zorvane --drive C=@TMP@/c /C 'del *.bak'
1 file removed.
$ printf 'n' | zorvane --drive C=@TMP@/c /C 'del sub\*.*'
All files in 'C:\SUB\*.*' will be deleted!
Are you sure (Y/N)? n
No file removed.
? exit 1
$ ls @TMP@/c/sub
inner
s.txt
$ printf 'ny' | zorvane --drive C=@TMP@/c /C 'del /p sub\*.* a.txt'
C:\SUB\S.TXT, Delete (Yes/No/All/Quit)? n
C:\A.TXT, Delete (Yes/No/All/Quit)? y
1 file removed.
$ zorvane --drive C=@TMP@/c /C 'del /v ro.txt'
Deleting C:\RO.TXT
C:\RO.TXT: Access denied
No file removed.
$ printf 'y' | zorvane --drive C=@TMP@/c /C 'del sub'
All files in 'C:\SUB\*.*' will be deleted!
Are you sure (Y/N)? y
1 file removed.
$ ls @TMP@/c/sub
inner
$ zorvane --drive C=@TMP@/c /C 'del nosuch.txt'
File not found - C:\NOSUCH.TXT
No file removed.
? exit 1
$ zorvane --drive C=@TMP@/c /C 'del'
Required parameter missing
No file removed.
? exit 1
$ zorvane --drive C=@TMP@/c /C 'erase /q a.txt'
Invalid switch - /q
? exit 1
# REN: wildcards keep what the pattern does not change; a target that exists is refused; a target with a path is a syntax error; a long host name's alias can be renamed; a directory can be renamed.
$ cd @TMP@/c && printf '1' > r1.txt && printf '2' > r2.txt
$ zorvane --drive C=@TMP@/c /C 'ren r?.txt q?.dat'
$ zorvane --drive C=@TMP@/c /C 'ren q1.dat q2.dat'
rename: Access denied
? exit 1
$ zorvane --drive C=@TMP@/c /C 'ren q1.dat sub\q.dat'
Syntax error near 'sub\q.dat'
? exit 1
$ zorvane --drive C=@TMP@/c /C 'ren alongn~1.htm short.htm'
$ zorvane --drive C=@TMP@/c /C 'ren sub\inner deeper'
$ zorvane --drive C=@TMP@/c /C 'ren nosuch.txt x.txt'
File not found - nosuch.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'ren a b c'
Too many parameters - a b c
? exit 1
$ zorvane --drive C=@TMP@/c /C 'ren a'
Required parameter missing
? exit 1
$ cd @TMP@/c && ls . sub
.:
b.txt
bin
q1.dat
q2.dat
qo.dat
short.htm
sub
t.txt

sub:
deeper
# MD and RD: a trailing backslash is dropped; RD of a directory that is not empty, of the root, of the current directory; wrong counts.
$ zorvane --drive C=@TMP@/c /C 'md made\'
$ zorvane --drive C=@TMP@/c /C 'mkdir made'
MKDIR failed: invalid directory or access denied - made
? exit 1
$ zorvane --drive C=@TMP@/c /C 'rd sub'
RMDIR failed: the directory is not empty - sub
? exit 1
$ zorvane --drive C=@TMP@/c /C 'rd c:\'
RMDIR failed: invalid directory or access denied - c:\
? exit 1
$ printf 'cd made\r\nrd \\made\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
cd made
rd \made
RMDIR failed: invalid directory or access denied - \made
? exit 1
$ zorvane --drive C=@TMP@/c /C 'rmdir made'
$ zorvane --drive C=@TMP@/c /C 'md a b'
Syntax error
? exit 1
$ zorvane --drive C=@TMP@/c /C 'rd'
Syntax error
? exit 1
$ ls @TMP@/c
b.txt
bin
q1.dat
q2.dat
qo.dat
short.htm
sub
t.txt
# CD shows and changes the directory, never above the root; CD - goes back; CD D: shows D's directory without changing drives; CDD changes drive and directory.
$ printf 'cd sub\r\ncd\r\ncd ..\r\ncd ..\r\ncd\r\ncd sub\\deeper\r\ncd -\r\ncd\r\ncd -\r\ncd\r\ncd d:\r\ncd d:\\x\r\ncd\r\ncd d:\r\ncdd d:\r\ncd\r\ncdd c:\\sub\r\ncd\r\ncdd q:\r\ncd a b\r\n' | zorvane --drive C=@TMP@/c --drive D=@TMP@/c/sub /K 'echo off'
cd sub
cd
C:\SUB
cd ..
cd ..
CHDIR failed: invalid directory or access denied - ..
cd
C:\
cd sub\deeper
cd -
cd
C:\
cd -
cd
C:\SUB\DEEPER
cd d:
D:\
cd d:\x
CHDIR failed: invalid directory or access denied - d:\x
cd
C:\SUB\DEEPER
cd d:
D:\
cdd d:
cd
D:\
cdd c:\sub
cd
C:\SUB
cdd q:
Invalid drive - Q:
cd a b
Syntax error
? exit 1
# TYPE: text as text (carriage returns dropped, each line feed a line, the end at Ctrl-Z), several files, a missing one, wildcards.
$ zorvane --drive C=@TMP@/c /C 'type t.txt' | od -An -c
   l   i   n   e       1  \n   l   i   n   e       2  \n   l   o
   n   e   c   r  \n
$ zorvane --drive C=@TMP@/c /C 'type b.txt short.htm'
two
x
$ zorvane --drive C=@TMP@/c /C 'type nosuch.txt'
File not found - nosuch.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'type *.txt'
File not found - *.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'type'
Required parameter missing
? exit 1
$ zorvane --drive C=@TMP@/c /C 'type b.txt' | od -An -c
   t   w   o  \n
# TRUENAME, VOL and WHICH.
$ zorvane --drive C=@TMP@/c /C 'truename'
C:\
$ zorvane --drive C=@TMP@/c /C 'truename sub\..\sub\.\s.txt'
C:\SUB\S.TXT
$ zorvane --drive C=@TMP@/c /C 'truename c:\..\..\x'
c:\..\..\x: Path not found
? exit 1
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/c/sub,label=DATA /C 'vol d:'
 Volume in drive D is DATA
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
$ zorvane --drive C=@TMP@/c /C 'vol q:'
Invalid drive - Q:
? exit 1
$ zorvane --drive C=@TMP@/c /C 'vol a b'
Syntax error near 'a b'
? exit 1
$ zorvane --drive C=@TMP@/c /C 'which bin\tool bin\run dir'
bin\tool	C:\BIN\TOOL.COM
bin\run	C:\BIN\RUN.BAT
dir	internal command
# DEL /P /V asks and does not name the file again; TYPE CON types what comes on standard input.
$ cd @TMP@/c && printf 'p' > p1.txt && printf 'p' > p2.txt
$ printf 'yn' | zorvane --drive C=@TMP@/c /C 'del /p /v p?.txt'
C:\P1.TXT, Delete (Yes/No/All/Quit)? y
C:\P2.TXT, Delete (Yes/No/All/Quit)? n
1 file removed.
$ ls @TMP@/c | grep '^p'
p2.txt
$ printf 'typed\n' | zorvane --drive C=@TMP@/c /C 'type con'
typed
# WHICH searches PATH with the extensions COM, EXE and BAT.
$ printf 'set PATH=C:\\BIN\r\nwhich tool run nosuch\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
set PATH=C:\BIN
which tool run nosuch
tool	C:\BIN\TOOL.COM
run	C:\BIN\RUN.BAT
nosuch	not found
