# A batch file is opened for each line and read from where the last line ended, so it may change itself as it runs: a line it appends is run, a file it cuts short ends, and one it deletes or renames cannot be opened again (message 21).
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
| del gone.bat
| echo never
$ zorvane /C gone.bat
Cannot open batch file C:\GONE.BAT
< file moved.bat
| @echo off
| ren moved.bat other.bat
| echo never
$ zorvane /C moved.bat
Cannot open batch file C:\MOVED.BAT
$ ls
grow.bat
other.bat
shrink.bat
# A program the batch file runs writes the file's next line over in place, a moment after the line before was read: the size stays the same, and the new line runs.
$ cp @GUEST@/PATCH.COM .
< file edit.bat
| @echo off
| patch 39 edit.bat echo new
| echo old
| echo end
$ wc -c < edit.bat && zorvane /C edit.bat && wc -c < edit.bat && tr -d "\r" < edit.bat
59
new
end
59
@echo off
patch 39 edit.bat echo new
echo new
echo end
