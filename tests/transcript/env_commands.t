# SET lists, sets and deletes variables (case folded unless /C, spaces kept, /P asks, /I reports), PATH shows, sets and deletes PATH, PROMPT stores its text exactly or deletes it.
$ printf 'echo off\r\nset\r\nset /c\r\nset A = b\r\nset Path=x\r\nset /c path=y\r\nset\r\nset A =\r\nset path=   \r\nset gone=\r\nset\r\npath\r\npath ;\r\npath\r\npath c:\\dos;;\r\npath =\r\npath\r\nset /i a=b\r\nset a\r\nset =x\r\nset /x\r\nset /c:1 a=b\r\nset /p q=Name? \r\nfred\r\nset\r\nset /p q=Again: \r\n\r\nprompt $p$g \r\nset\r\nprompt = [$p]\r\nset\r\nprompt\r\nset\r\n' | zorvane /K rem 2>&1

C:\>echo off
set
COMSPEC=Z:\COMMAND.COM
set /c
COMSPEC=Z:\COMMAND.COM
set A = b
set Path=x
set /c path=y
set
COMSPEC=Z:\COMMAND.COM
A = b
PATH=x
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
Size of environment segment: 272 bytes; unused: 234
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
