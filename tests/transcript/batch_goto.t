# GOTO finds the first label line whose first word matches without regard to case, with or without its colon; a missing label or none at all ends the batch file with its message.
$ printf '@echo off\r\ngoto END of file\r\n:\r\n: END\r\necho a blank after the colon is no label\r\n:eNd trailing text\r\necho first match, any case\r\ngoto :Second\r\n:END\r\necho a duplicate label is never reached\r\n:second\r\necho colon before the label\r\nfor %%%%a in (1 2 3) do goto out\r\n:out\r\necho GOTO ends the FOR loop\r\n' > labels.bat
$ zorvane /C labels.bat

first match, any case
colon before the label
GOTO ends the FOR loop
# The search reaches the end of the file: the file ends, the caller goes on.
$ printf '@echo off\r\ncall missing.bat\r\necho the caller goes on\r\n' > caller.bat
$ printf 'goto nowhere\r\necho never\r\n:elsewhere\r\n' > missing.bat
$ zorvane /C caller.bat

Label not found in C:\MISSING.BAT - nowhere
the caller goes on
$ printf '@echo off\r\ngoto\r\necho never\r\n' > nolabel.bat
# The file ends at once and its echo state with it, so the line break after a command shows.
$ zorvane /C nolabel.bat

No label given for GOTO

$ printf '@echo off\r\ngoto :\r\necho never\r\n' > colon.bat
$ zorvane /C colon.bat

No label given for GOTO

# Outside a batch file GOTO does nothing; a label line typed at the prompt is not run either.
$ printf 'goto x\r\n:x\r\necho still here\r\n' | zorvane /K rem

C:\>goto x

C:\>:x
Bad command or file name - ":x"

C:\>echo still here
still here

C:\>
# A loop through a label runs until its condition ends it.
$ printf '@echo off\r\ngoto start\r\n:again\r\necho second pass\r\ngoto end\r\n:start\r\necho first pass\r\ngoto again\r\n:end\r\n' > loop.bat
$ zorvane /C loop.bat

first pass
second pass
