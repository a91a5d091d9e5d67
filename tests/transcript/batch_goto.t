# GOTO finds the first label line whose first word matches without regard to case, with or without its colon; a missing label or none at all ends the batch file with its message.
< file labels.bat
| @echo off
| goto END of file
| :
| :eNd trailing text
| echo first match, any case
| goto :Second
| :END
| echo a duplicate label is never reached
| :second
| echo colon before the label
| for %%a in (1 2 3) do goto out
| :out
| echo GOTO ends the FOR loop
$ zorvane /C labels.bat
first match, any case
colon before the label
GOTO ends the FOR loop
# The search reaches the end of the file: the file ends, the caller goes on.
< file caller.bat
| @echo off
| call missing.bat
| echo the caller goes on
< file missing.bat
| goto nowhere
| echo never
| :elsewhere
$ zorvane /C caller.bat
Label not found in C:\MISSING.BAT - nowhere
the caller goes on
# The file ends at once and its echo state with it, so the line break after a command shows.
< file nolabel.bat
| @echo off
| goto
| echo never
$ zorvane /C nolabel.bat
No label given for GOTO
? exit 1
< file colon.bat
| @echo off
| goto :
| echo never
$ zorvane /C colon.bat
No label given for GOTO
? exit 1
# Outside a batch file GOTO does nothing; a label line typed at the prompt is not run either.
$ printf 'goto x\r\n:x\r\necho still here\r\n' | zorvane /K rem

C:\>goto x

C:\>:x
Bad command or file name - ":x"

C:\>echo still here
still here

C:\>
# A loop through a label runs until its condition ends it.
< file loop.bat
| @echo off
| goto start
| :again
| echo second pass
| goto end
| :start
| echo first pass
| goto again
| :end
$ zorvane /C loop.bat
first pass
second pass
# Blanks, tabs, "=", "," and ";" after the colon set a label off: ":== here ==" is the label here; with CR LF and with LF line ends.
< file deco.bat crlf
| @echo off
| goto here
| echo skipped
| :== here ==
| echo found here
| goto sameDir
| echo skipped
| :==== sameDir ====
| echo found sameDir
| goto END
| :
| : END
| echo found END after a blank
| goto last
| :,;=\tlast
| echo found last
$ zorvane /C deco.bat
found here
found sameDir
found END after a blank
found last
< file deco.bat lf
| @echo off
| goto here
| echo skipped
| :== here ==
| echo found here
| goto sameDir
| echo skipped
| :==== sameDir ====
| echo found sameDir
| goto END
| :
| : END
| echo found END after a blank
| goto last
| :,;=\tlast
| echo found last
$ zorvane /C deco.bat
found here
found sameDir
found END after a blank
found last
# A label search reads the file from the top as it is now: a label more than a read's worth of bytes into the file, on a line across the end of the first read, is found, and so is one above it after that.
< file far.bat
| @echo off
| goto far
| :near
| echo near label found
| goto end
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem 1234567890123456789012345678901
| rem xxxxxxxxxxxxxxxxxxxxxxxxxxxx
| :far
| echo far label found
| goto near
| :end
$ grep -b -a -o "^:far" far.bat && zorvane /C far.bat
1020::far
far label found
near label found
# A program the batch file runs writes a line above the label over in place between two searches (same size, same second): the second search finds the new first match.
$ cp @GUEST@/PATCH.COM .
< file moving.bat
| @echo off
| goto step
| :xxxx
| echo found the new label
| goto end
| :step
| echo found the old label
| patch 22 moving.bat :step
| goto step
| :end
$ zorvane /C moving.bat
found the old label
found the new label
