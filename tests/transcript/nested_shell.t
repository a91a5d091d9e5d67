# A program starts Z:\COMMAND.COM /C twice; each nested shell runs its command, ends, and returns to the program.
$ zorvane --drive C=@GUEST@ --shell 'C:\SPAWN.COM /C ver'

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$

child ended, return code 0

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$

child ended, return code 0
parent goes on
? exit 3
$ zorvane --drive C=@GUEST@ --shell 'C:\SPAWN.COM /C echo from the nested shell'
from the nested shell

child ended, return code 0
from the nested shell

child ended, return code 0
parent goes on
? exit 3
$ zorvane --drive C=@GUEST@ --shell 'C:\SPAWN.COM /X'
Invalid switch - /X
@include include/command_help.txt
child ended, return code 0
Invalid switch - /X
@include include/command_help.txt
child ended, return code 0
parent goes on
? exit 3
# Nested interactive shells share the program's input: each reads lines until its EXIT, then the next one starts.
$ printf 'echo a\r\nexit\r\necho b\r\nexit\r\n' | zorvane --drive C=@GUEST@ --shell 'C:\SPAWN.COM /K rem'

C:\>echo a
a

C:\>exit

child ended, return code 0

C:\>echo b
b

C:\>exit

child ended, return code 0
parent goes on
? exit 3
# From the prompt: a program runs "%COMSPEC% /C command" from its environment; the nested shell runs the command (a program too), ends, and the program goes on and ends with its own code, which is the error level. A COMSPEC that names nothing makes the EXEC fail in the program, and the shell goes on.
$ mkdir -p c && cp @GUEST@/SHELLOUT.COM @GUEST@/ARGS.COM c/
$ zorvane --drive C=@TMP@/c /K rem 2>&1
< stdin
| echo off
| shellout echo from the nested shell
| echo [%errorlevel%]
| shellout args 6
| set comspec=C:\\NOPE.COM
| shellout ver
| echo still here

C:\>echo off
shellout echo from the nested shell
from the nested shell

back from Z:\COMMAND.COM, return code 0
echo [%errorlevel%]
[4]
shellout args 6
[ 6]
fcb1 0|6          |
fcb2 0|           |

back from Z:\COMMAND.COM, return code 0
set comspec=C:\NOPE.COM
shellout ver
EXEC failed, error 2
echo still here
still here
