# Program words and tails that only expansion makes too long: a tail of 125 characters runs whole, one of 126 is refused with "Command line too long" (in a pipe too); a program word of 128 characters or more names no program, even when it leads through directories to one; none of them changes the error level, and no pipe file is left.
$ mkdir -p c/sub && cp @GUEST@/ARGS.COM @GUEST@/UPCASE.COM c/
$ zorvane --drive C=@TMP@/c /E:2048 /K rem 2>&1
< stdin
| echo off
| set V=9xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
| set W=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
| set A=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
| set D=SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\
| args %V%%W%
| args %V%%W%x
| echo [%errorlevel%]
| %A%%A%
| %D%%D%args 3
| echo [%errorlevel%]
| args %V%%W%x | upcase

C:\>echo off
set V=9xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
set W=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
set A=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
set D=SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\
args %V%%W%
[ 9xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx]
fcb1 0|9XXXXXXX   |
fcb2 0|           |
args %V%%W%x
Command line too long
echo [%errorlevel%]
[9]
%A%%A%
~ ^Bad command or file name - "A{200}"$
%D%%D%args 3
Bad command or file name - "SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\SUB\..\args"
echo [%errorlevel%]
[9]
args %V%%W%x | upcase
Command line too long
? exit 0
$ ls -A c
ARGS.COM
UPCASE.COM
sub
