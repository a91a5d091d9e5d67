# The shell's own options: /C runs one command and ends, /K runs one and stays, help and bad command lines.
$ printf 'exit\r\n' | zorvane

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$

String #146
ALIAS     BEEP      BREAK     CALL      CD        CHDIR     CDD       CHCP
CLS       COPY      CTTY      DATE      DEL       DIR       DIRS      DOSKEY
ECHO      ERASE     EXIT      FOR       GOTO      HISTORY   IF        LH
LOADHIGH  MEMORY    MD        MKDIR     PATH      PAUSE     PROMPT    PUSHD
POPD      RD        REM       REN       RENAME    RMDIR     SET       SHIFT
TIME      TRUENAME  TYPE      VER       VERIFY    VOL       ?         WHICH
String #147
String #148
String #149
String #150
String #151
String #154
String #156
String #158
String #159
String #160


String #17
>
$ zorvane /C ver

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$

$ zorvane /Cecho joined
joined

$ zorvane /C echo hi /W
hi /W

$ zorvane /COPY
String #16

$ printf 'echo inside\r\nexit\r\necho never\r\n' | zorvane /K echo first
first

String #17
>inside

String #17
>
$ zorvane /?
String #192
$ zorvane /X /C echo not run
String #1
String #192
$ zorvane /LOWX /C echo not run
String #1
String #192
$ zorvane /LOW /F /! /msg /Swap /C echo accepted
accepted

$ zorvane /E:abc /C echo not run
String #5
String #192
$ zorvane /E /C echo not run
String #4
String #192
$ zorvane /D: /C echo not run
String #3
String #192
$ zorvane /+ /C echo not run
String #2
String #192
$ zorvane /L:3 /U:1 /C echo both
String #56
String #57
both

$ zorvane /D first second third /C echo not run
String #17
String #8
String #192
$ zorvane '"/C"' echo not run </dev/null | head -2
String #76

$ zorvane /Y /C echo traced
String #17
>echo traced
