# Batch lines end in CR LF or LF alone (every CR is dropped), the last one may have no line end, a Ctrl-Z ends the file, a line of blanks and delimiters is skipped, and a line over 254 characters ends its file with message 20.
< file ends.bat lf
| @echo off\r
| echo crlf\r
| echo lf
| echo cr\rcr\r
|  \t,;=\r
| \r
|
| echo last, no line end\c
$ zorvane /C ends.bat
crlf
lf
crcr
last, no line end
< file ctrlz.bat
| @echo off
| echo before
| \x1Aecho after the Ctrl-Z
$ zorvane /C ctrlz.bat
before
< file midz.bat
| @echo off
| echo kept\x1Aecho cut
| echo never
$ zorvane /C midz.bat
kept
# 254 characters before the line end are read; 255 end the file, and the caller goes on.
$ printf '@echo off\r\nrem %0250d\r\necho 254 read\r\ncall toolong.bat\r\necho the caller goes on\r\n' 0 > fits.bat
$ printf 'rem %0251d\r\necho never\r\n' 0 > toolong.bat
$ zorvane /C fits.bat
254 read
Line 1 of batch file C:\TOOLONG.BAT is too long
the caller goes on
# Lines are counted from 1 and again after a GOTO.
$ printf '@echo off\r\ngoto there\r\n:there\r\necho one\r\nrem %0300d\r\n' 0 > count.bat
$ zorvane /C count.bat
one
Line 5 of batch file C:\COUNT.BAT is too long
# A binary file named .BAT ends without harm: a NUL ends the text of its line, and a line too long ends the file.
$ printf '@echo off\r\necho ok\000\377\001junk\r\n' > binary.bat; head -c 4096 /dev/zero | tr '\000' '\377' >> binary.bat
$ zorvane /C binary.bat
ok
Line 3 of batch file C:\BINARY.BAT is too long
# A line keeps its trailing blanks and tabs, with CR LF and with LF line ends: SET stores them, ECHO writes them, a redirection on such a line still works.
< file blanks.bat crlf
| @echo off
| set v=1\x20
| set w=two\t\t
| echo [%v%][%w%]>out.txt
| echo end \x20>>out.txt
| if "%v%"=="1 " echo compared with its blank
$ zorvane /C blanks.bat && od -An -c out.txt
compared with its blank
   [   1       ]   [   t   w   o  \t  \t   ]  \r  \n   e   n   d
          \r  \n
< file blanks.bat lf
| @echo off
| set v=1\x20
| set w=two\t\t
| echo [%v%][%w%]>out.txt
| echo end \x20>>out.txt
| if "%v%"=="1 " echo compared with its blank
$ zorvane /C blanks.bat && od -An -c out.txt
compared with its blank
   [   1       ]   [   t   w   o  \t  \t   ]  \r  \n   e   n   d
          \r  \n
