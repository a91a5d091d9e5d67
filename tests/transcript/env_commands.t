# SET lists, sets and deletes variables (case folded unless /C, spaces kept, /P asks, /I reports), PATH shows, sets and deletes PATH, PROMPT stores its text exactly or deletes it.
$ zorvane /K rem 2>&1
< stdin
| echo off
| set
| set /c
| set A = b
| set Path=x
| set /c path=y
| set
| set A =
| set path=\x20\x20\x20
| set gone=
| set
| path
| path ;
| path
| path c:\\dos;;
| path =
| path
| set /i a=b
| set a
| set =x
| set /x
| set /c:1 a=b
| set /p q=Name?\x20
| fred
| set
| set /p q=Again:\x20
|
| prompt $p$g\x20
| set
| prompt = [$p]
| set
| prompt
| set

C:\>echo off
set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
set /c
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
set A = b
set Path=x
set /c path=y
set
COMSPEC=Z:\COMMAND.COM
PATH=x
A = b
path=y
set A =
set path=␣␣␣
set gone=
set
COMSPEC=Z:\COMMAND.COM
PATH=x
path
PATH=x
path ;
path
No Path
path c:\dos;;
path =
PATH=c:\dos
path
PATH=c:\dos
set /i a=b
Size of environment segment: 2048 bytes; unused: 2010
set a
Syntax error
set =x
Syntax error
set /x
Invalid switch - /x
set /c:1 a=b
Switch /c does not take a value
set /p q=Name?␣
Name? fred
set
COMSPEC=Z:\COMMAND.COM
PATH=c:\dos
Q=fred
set /p q=Again:␣
Again:␣
prompt $p$g␣
set
COMSPEC=Z:\COMMAND.COM
PATH=c:\dos
PROMPT=$p$g␣
prompt = [$p]
set
COMSPEC=Z:\COMMAND.COM
PATH=c:\dos
PROMPT=[$p]
prompt
set
COMSPEC=Z:\COMMAND.COM
PATH=c:\dos
# A full environment refuses the variable with its message and keeps what it holds.
$ zorvane /E:272 /K rem 2>&1
< stdin
| echo off
| set A=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
| set B=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
| set C=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
| set
...
Out of environment space - C not set
set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
A=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
B=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
