# CTTY makes a character device the console: standard error at once, input and output when the line ends. No name shows the help; a missing name or a file that is not a device is refused and stays closed; CON: works like CON; after CTTY NUL the shell has no more input and ends.
$ mkdir -p @TMP@/c && printf 'data\r\n' > @TMP@/c/file.txt
$ printf 'ctty\r\nctty nosuch\r\nctty file.txt\r\nctty con:\r\necho still here\r\nctty nul\r\necho never run\r\n' | zorvane --drive C=@TMP@/c /K rem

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
$ printf 'ctty nul | nosuch\r\n' | zorvane --drive C=@TMP@/c /K rem

C:\>ctty nul | nosuch
# A console device on the shell's own command line is CTTY before the first line: its output still reaches the screen, its error message does not, and afterwards the shell reads NUL and ends.
$ printf 'echo typed\r\n' | zorvane 'Z:\COMMAND.COM' NUL /K 'echo first'
first
$ zorvane 'Z:\COMMAND.COM' NUL /C nosuch 2>&1 | wc -c
0
