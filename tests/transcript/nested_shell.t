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
Starts a new copy of the Zorvane command interpreter.

COMMAND [[drive:]path] [device] [/E:nnnnn] [/L:nnnn] [/U:nnn] [/P] [/MSG]
        [/LOW] [/Y [/C|/K] command]

  [drive:]path  Specifies the directory containing COMMAND.COM.
  device        Specifies the device to use for command input and output.
  /E:nnnnn      Sets the initial environment size to nnnnn bytes.
  /L:nnnn       Specifies internal buffers length (not supported).
  /U:nnn        Specifies the input buffer length (not supported).
  /P            Makes the new command interpreter permanent (can't exit).
  /MSG          Keeps all messages in memory.
  /LOW          Keeps the resident data in low memory.
  /SWAP         Swaps the shell to extended memory while programs run.
  /D            Skips AUTOEXEC.BAT (with /P).
  /F            Answers Fail to critical errors automatically.
  /Y            Steps through the batch program given with /C or /K.
  /C command    Executes the specified command and returns.
  /K command    Executes the specified command and continues running.
child ended, return code 0
Invalid switch - /X
Starts a new copy of the Zorvane command interpreter.

COMMAND [[drive:]path] [device] [/E:nnnnn] [/L:nnnn] [/U:nnn] [/P] [/MSG]
        [/LOW] [/Y [/C|/K] command]

  [drive:]path  Specifies the directory containing COMMAND.COM.
  device        Specifies the device to use for command input and output.
  /E:nnnnn      Sets the initial environment size to nnnnn bytes.
  /L:nnnn       Specifies internal buffers length (not supported).
  /U:nnn        Specifies the input buffer length (not supported).
  /P            Makes the new command interpreter permanent (can't exit).
  /MSG          Keeps all messages in memory.
  /LOW          Keeps the resident data in low memory.
  /SWAP         Swaps the shell to extended memory while programs run.
  /D            Skips AUTOEXEC.BAT (with /P).
  /F            Answers Fail to critical errors automatically.
  /Y            Steps through the batch program given with /C or /K.
  /C command    Executes the specified command and returns.
  /K command    Executes the specified command and continues running.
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
