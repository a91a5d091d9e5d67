# VER with its options, BREAK and VERIFY with ON, OFF and bad arguments, CLS, BEEP, REM and PAUSE.
$ zorvane /C ver /r /w /d /c

~ ^Zorvane version .*$
String #164
String #166
String #167
String #168
String #169

$ zorvane /C ver /q

~ ^Zorvane version .*$
String #1

$ zorvane /C break
String #99

$ zorvane /C 'break ,,'
String #99

$ zorvane /C break onx
String #41

$ zorvane /C break on off
String #41

$ zorvane /C 'BREAK on'

$ zorvane /C verify onx
String #41

$ zorvane /C verify
DOS does not report the verify state in this version of Zorvane.

$ zorvane /C cls

$ zorvane /C beep

$ zorvane /C rem echo nothing

$ printf 'x\r\n' | zorvane /C pause
String #92


$ printf 'x\r\n' | zorvane /C pause Press on
Press on

