# IF runs its command when a file exists, the error level reaches a number, or two strings are equal (with case, quotes counted); NOT turns the condition round, and IFs nest.
$ mkdir adir && touch here.txt && printf '@echo off\r\nif exist here.txt echo exist file\r\nif exist HERE.TXT echo exist upper\r\nif exist *.txt echo exist wildcard\r\nif exist adir echo never: a directory\r\nif not exist adir echo not exist directory\r\nif exist gone.txt echo never\r\nif not exist gone.txt echo not exist gone\r\nif errorlevel 0 echo errorlevel 0\r\nif errorlevel 1 echo never\r\nif not errorlevel 1 echo not errorlevel 1\r\nif errorlevel 256 echo errorlevel 256\r\nif a==a echo equal\r\nif a==A echo never\r\nif not a==A echo case counts\r\nif "a b"=="a b" echo quoted\r\nif "a"==a echo never\r\nif a == a echo blanks around\r\nif x,,==x echo delimiters trimmed\r\nif a==a if not b==c if exist here.txt echo nested\r\nif NOT a==b ECHO upper case words\r\n' > forms.bat
$ zorvane /C forms.bat
exist file
exist upper
exist wildcard
not exist directory
not exist gone
errorlevel 0
not errorlevel 1
errorlevel 256
equal
case counts
quoted
blanks around
delimiters trimmed
nested
upper case words
# What is missing is said; a false condition never asks for its command.
< file bad.bat
| @echo off
| if exist
| if errorlevel
| if nothing to compare
| if exist here.txt
| if a==a
| if a==b
| echo done
$ zorvane /C bad.bat
IF EXIST: file name missing
IF ERRORLEVEL: number missing
Syntax error
IF: no command after the condition
IF: no command after the condition
done
# The error level is the last program's exit code (and the host's exit status): IF ERRORLEVEL n holds from n up, 256 is 0 again, NOT ERRORLEVEL 1 only for 0, and "1x" is 1 * 10 + ("x" - "0") = 82.
$ cp @GUEST@/ARGS.COM args.com && printf '@echo off\r\nargs %%1 > nul\r\nif errorlevel 5 echo %%1: errorlevel 5\r\nif errorlevel 6 echo %%1: errorlevel 6\r\nif not errorlevel 6 echo %%1: not errorlevel 6\r\nif errorlevel 256 echo %%1: errorlevel 256\r\nif not errorlevel 1 echo %%1: not errorlevel 1\r\nif errorlevel 1x echo %%1: any character counts as a digit\r\n' > level.bat
$ for n in 0 5 6 200; do zorvane /C level.bat $n; done
0: not errorlevel 6
0: errorlevel 256
0: not errorlevel 1
5: errorlevel 5
5: not errorlevel 6
5: errorlevel 256
6: errorlevel 5
6: errorlevel 6
6: errorlevel 256
200: errorlevel 5
200: errorlevel 6
200: errorlevel 256
200: any character counts as a digit
# The redirections of an IF line whose command is FOR stay with the loop's command: each element's command is redirected, nested IFs too, and nothing reaches the screen.
$ printf 'secret\r\n' > a.txt && printf 'other\r\n' > b.txt
< file iffor.bat
| @echo off
| if exist a.txt for %%f in (a.txt) do type %%f>nul
| if not exist none.txt if exist a.txt for %%f in (*.txt) do type %%f>>both.out
| if 1==1 for %%f in (b.txt) do type %%f | readcon
| echo done
$ cp @GUEST@/READCON.COM readcon.com && zorvane /C iffor.bat && tr -d '\r' < both.out
reads=1 bytes=7
done
secret
other
