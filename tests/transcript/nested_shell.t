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
