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
String #1
String #192
child ended, return code 0
String #1
String #192
child ended, return code 0
parent goes on
? exit 3
# Nested interactive shells share the program's input: each reads lines until its EXIT, then the next one starts.
$ printf 'echo a\r\nexit\r\necho b\r\nexit\r\n' | zorvane --drive C=@GUEST@ --shell 'C:\SPAWN.COM /K rem'

String #17
>a

String #17
>
child ended, return code 0

String #17
>b

String #17
>
child ended, return code 0
parent goes on
? exit 3
