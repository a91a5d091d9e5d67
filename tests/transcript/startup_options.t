# The shell's own options: /C runs one command and ends, /K runs one and stays, help and bad command lines.
$ printf 'exit\r\n' | zorvane

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$

Internal commands available:
ALIAS     BEEP      BREAK     CALL      CD        CHDIR     CDD       CHCP
CLS       COPY      CTTY      DATE      DEL       DIR       DIRS      DOSKEY
ECHO      ERASE     EXIT      FOR       GOTO      HISTORY   IF        LH
LOADHIGH  MEMORY    MD        MKDIR     PATH      PAUSE     PROMPT    PUSHD
POPD      RD        REM       REN       RENAME    RMDIR     SET       SHIFT
TIME      TRUENAME  TYPE      VER       VERIFY    VOL       ?         WHICH

Features available:
  [aliases]
  [command-line history and editing]
  [file name completion]
  [directory stack]
  [last-directory memory (CD -)]
  [installable commands]
  [country settings for dates, times and names]
  [DATE and TIME set the virtual clock]



C:\>exit

$ zorvane /C ver

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$

$ zorvane /Cecho joined
joined

$ zorvane /C echo hi /W
hi /W

$ zorvane /COPY
Bad command or file name - "OPY"

$ printf 'echo inside\r\nexit\r\necho never\r\n' | zorvane /K echo first
first

C:\>echo inside
inside

C:\>exit

$ zorvane /?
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
$ zorvane /X /C echo not run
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
$ zorvane /LOWX /C echo not run
Invalid switch - /LOWX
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
$ zorvane /LOW /F /! /msg /Swap /C echo accepted
accepted

$ zorvane /E:abc /C echo not run
Switch /E requires a number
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
$ zorvane /E /C echo not run
Switch /E requires a value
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
$ zorvane /D: /C echo not run
Switch /D does not take a value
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
$ zorvane /+ /C echo not run
Invalid option word - /+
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
$ zorvane /L:3 /U:1 /C echo both
Switch /L is not supported
Switch /U is not supported
both

$ zorvane /D first second third /C echo not run
Shell file completed to C:\FIRST
Cannot open file - C:\FIRST
Too many parameters - third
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
$ zorvane '"/C"' echo not run </dev/null 2>&1 | head -2
/C or /K must not be quoted: no command taken

$ zorvane /Y /C echo traced
C:\>echo traced (Y/N)? 

