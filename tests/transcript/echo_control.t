# ECHO followed by one control character writes that byte (a BEL to beep, a backspace, a form feed for the printer) rather than the echo state; a tab alone still asks for the state. In batch files with either line end and on the command line.
< file bell.bat crlf
| @echo off
| echo \x07>out.txt
| echo \x08>>out.txt
| echo \x0c>>out.txt
| echo \t>>out.txt
| echo x\x07y>>out.txt
$ zorvane /C bell.bat && od -An -c out.txt
  \a  \r  \n  \b  \r  \n  \f  \r  \n   E   C   H   O       i   s
       o   f   f  \r  \n   x  \a   y  \r  \n
< file bell.bat lf
| @echo off
| echo \x07>out.txt
| echo \x08>>out.txt
| echo \x0c>>out.txt
| echo \t>>out.txt
| echo x\x07y>>out.txt
$ zorvane /C bell.bat && od -An -c out.txt
  \a  \r  \n  \b  \r  \n  \f  \r  \n   E   C   H   O       i   s
       o   f   f  \r  \n   x  \a   y  \r  \n
$ zorvane /C "$(printf 'echo \014>out.txt')" && od -An -c out.txt
  \f  \r  \n
