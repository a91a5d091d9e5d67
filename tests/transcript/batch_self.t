# A batch file is opened for each line and read from where the last line ended, so it may change itself as it runs: a line it appends is run, a file it cuts short ends, and one it deletes or renames cannot be opened again (message 21).
$ cp @GUEST@/PROBE.COM probe.com
< file grow.bat
| @echo off
| echo echo the appended line ran>> grow.bat
| echo first
$ zorvane /C grow.bat

first
the appended line ran
< file shrink.bat
| @echo off
| echo @echo short> shrink.bat
| echo never
$ zorvane /C shrink.bat

$ tr -d "\r" < shrink.bat
@echo short
< file gone.bat
| @echo off
| probe d gone.bat > nul
| echo never
$ zorvane /C gone.bat

Cannot open batch file C:\GONE.BAT
< file moved.bat
| @echo off
| probe e moved.bat other.bat > nul
| echo never
$ zorvane /C moved.bat

Cannot open batch file C:\MOVED.BAT
$ ls
grow.bat
other.bat
probe.com
shrink.bat
