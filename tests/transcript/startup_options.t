# The shell's own options: /C runs one command and ends, /K runs one and stays, help and bad command lines.
$ zorvane
< stdin
| exit

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] [0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\]$

@include include/command_names.txt
  [swapping to extended memory]
  [country settings for dates, times and names]
  [DATE and TIME set the virtual clock]
  [DOS utilities on the system drive Z:\ (HELP lists them)]



C:\>exit

$ zorvane /C ver
~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$
$ zorvane /Cecho joined
joined
$ zorvane /C echo hi /W
hi /W
$ zorvane /COPY
Bad command or file name - "OPY"
? exit 127
$ zorvane /K echo first
< stdin
| echo inside
| exit
| echo never
first

C:\>echo inside
inside

C:\>exit

$ zorvane /?
@include include/command_help.txt
$ zorvane /X /C echo not run
Invalid switch - /X
@include include/command_help.txt
$ zorvane /LOWX /C echo not run
Invalid switch - /LOWX
@include include/command_help.txt
$ zorvane /LOW /F /! /msg /Swap /C echo accepted
accepted
$ zorvane /E:abc /C echo not run
Switch /E requires a number
@include include/command_help.txt
# A number beyond 16 bits is no valid size either, rather than its remainder (70000 would
# be 4464).
$ zorvane /E:70000 /C echo not run
Switch /E requires a number
@include include/command_help.txt
$ zorvane /E /C echo not run
Switch /E requires a value
@include include/command_help.txt
$ zorvane /D: /C echo not run
Switch /D does not take a value
@include include/command_help.txt
$ zorvane /+ /C echo not run
Invalid option word - /+
@include include/command_help.txt
$ zorvane /L:3 /U:1 /C echo both
Switch /L is not supported
Switch /U is not supported
both
$ zorvane /D first second third /C echo not run
Shell file completed to C:\FIRST
Cannot open file - C:\FIRST
Too many parameters - third
@include include/command_help.txt
$ zorvane '"/C"' echo not run </dev/null 2>&1 | head -2
/C or /K must not be quoted: no command taken

$ zorvane /Y /C echo traced
C:\>echo traced (Y/N)?␣
