# ECHO shows the state, switches it, prints text, and prints an empty line after a dot or colon.
$ zorvane /C echo
ECHO is on
# The empty line ECHO prints, then the line break that follows every command while echo is on.
$ zorvane /C echo.

$ zorvane /C echo:

$ zorvane /C echo.ON
$ zorvane /C echo ON please
ON please
$ zorvane /C 'echo    three blanks'
   three blanks
$ zorvane /C echo off
$ printf 'echo off\r\necho\r\necho on\r\necho\r\n' | zorvane /K rem

C:\>echo off
echo
ECHO is off
echo on

C:\>echo
ECHO is on

C:\>
