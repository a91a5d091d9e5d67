# In a batch file every line is echoed after the prompt while echo is on, "@" hides one line, ECHO OFF lasts until the batch file ends, and ECHO passes any bytes of its text on.
< file states.bat
| echo shown
| @echo hidden line
| echo off
| echo quiet
| echo
| @echo on
| echo.
| echo,comma
$ zorvane /C states.bat
C:\>echo shown
shown
hidden line
C:\>echo off
quiet
ECHO is off
C:\>echo.

C:\>echo,comma
comma
# The echo state of the prompt comes back when the batch file ends.
< file off.bat
| echo off
$ printf 'off.bat\r\necho\r\n' | zorvane /K rem

C:\>off.bat

C:\>echo off

C:\>echo
ECHO is on

C:\>
# The character right after ECHO only separates, whatever it is; the bytes of the text go out as they are.
# In hexadecimal: "bell dropped", "backspace dropped", then a BEL b BS c FFh d 82h, each with CR LF.
< file bytes.bat
| @echo off
| echo\x07bell dropped
| echo\x08backspace dropped
| echo a\x07b\x08c\xFFd\x82
$ zorvane --raw-output /C bytes.bat | od -An -tx1 | tr -d ' \n'; echo
62656c6c2064726f707065640d0a6261636b73706163652064726f707065640d0a6107620863ff64820d0a
# A byte that may be part of a name makes a longer command name, as with any command.
< file name.bat
| @echo off
| echo\xFFx
$ zorvane /C name.bat
~ ^Bad command or file name - "ECHO.+X"$
? exit 127
