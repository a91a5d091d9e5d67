# VER with its options, BREAK and VERIFY with ON, OFF and bad arguments, CLS, BEEP, REM and PAUSE.
$ zorvane /C ver /r /w /d /c
~ ^Zorvane version .*$
DOS version 5.0
DOS kernel revision 0.0.0
This program comes with ABSOLUTELY NO WARRANTY, to the extent permitted by
applicable law.
Zorvane is developed as part of a small virtual PC that runs DOS programs on
Linux.
Zorvane may be copied and redistributed under the terms of its licence.
$ zorvane /C ver /q
~ ^Zorvane version .*$
Invalid switch - /q
? exit 1
$ zorvane /C break
BREAK is off
$ zorvane /C 'break ,,'
BREAK is off
$ zorvane /C break onx
Must specify ON or OFF
? exit 1
$ zorvane /C break on off
Must specify ON or OFF
? exit 1
$ zorvane /C 'BREAK on'
$ zorvane /C verify onx
Must specify ON or OFF
? exit 1
$ zorvane /C verify
VERIFY is off
$ zorvane /C cls
$ zorvane /C beep
$ zorvane /C rem echo nothing
# PAUSE takes one key without echo.
$ printf 'x\r\n' | zorvane /C pause
Press any key to continue . . .
$ printf 'x\r\n' | zorvane /C pause Press on
Press on
