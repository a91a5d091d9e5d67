# Batch files run from a read-only drive, named with a drive, with or without a path and extension.
$ mkdir ro && printf '@echo off\r\necho from a read-only drive\r\ncall d:second\r\necho back\r\n' > ro/first.bat && printf '@echo second\r\n' > ro/second.bat && chmod a-w ro/first.bat ro/second.bat ro
$ zorvane --drive D=ro,ro /C d:\\first.bat
from a read-only drive
second
back
$ zorvane --drive D=ro,ro /C d:first
from a read-only drive
second
back
$ chmod u+w ro
