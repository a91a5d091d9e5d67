# EXIT in a batch file ends a shell that may end at once, from a CALLed file too; a permanent shell does not end, and the batch file goes on.
< file ex.bat
| @echo off
| echo before
| exit
| echo never
< file outer.bat
| @echo off
| call ex.bat
| echo never after the call
$ zorvane /K ex.bat

before
$ zorvane /K outer.bat
< stdin
| echo never at the prompt

before
$ zorvane /P:ex.bat 2>/dev/null | head -6
< stdin
| echo typed

~ ^Zorvane version .*$

before
never
C:\>echo typed
