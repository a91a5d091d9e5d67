# CTTY makes a character device the console: standard error at once, input and output when the line ends. No name shows the help; a missing name or a file that is not a device is refused and stays closed; CON: works like CON; after CTTY NUL the shell has no more input and ends.
< file c/file.txt
| data
$ zorvane --drive C=@TMP@/c /K rem
< stdin
| ctty
| ctty nosuch
| ctty file.txt
| ctty con:
| echo still here
| ctty nul
| echo never run

C:\>ctty
Changes the terminal device used to control the system.

CTTY device

  device   The terminal device to use, such as COM1.

C:\>ctty nosuch
Invalid device - nosuch

C:\>ctty file.txt
Invalid device - file.txt

C:\>ctty con:


C:\>echo still here
still here

C:\>ctty nul
$ cd @TMP@/c && ls -A && od -An -c file.txt
file.txt
   d   a   t   a  \r  \n
# Standard error goes to the new device at once: the message of a later stage of the same line is gone.
$ zorvane --drive C=@TMP@/c /K rem
< stdin
| ctty nul | nosuch

C:\>ctty nul | nosuch
? exit 127
# A console device on the shell's own command line is CTTY before the first line: its output still reaches the screen, its error message does not, and afterwards the shell reads NUL and ends.
$ zorvane 'Z:\COMMAND.COM' NUL /K 'echo first'
< stdin
| echo typed
first
$ zorvane 'Z:\COMMAND.COM' NUL /C nosuch 2>&1 | wc -c
0
