# The far call at PSP:05h gives the size of the program's segment in its offset word (64 KiB less 110h bytes for a full segment) and reaches the CP/M entry at linear C0h by wrap-around; a line editor sizes its buffer from it, and CALL 5 serves the CP/M functions by CL.
$ zorvane --drive C=@GUEST@ --shell 'C:\CPM.COM'
far call 009A to F01D:FEF0 reaches 000C0
edit buffer of 32 KiB
* CP/M print string
current drive C
function 30h gives AL=0000
# A smaller block offers less: 6Eh paragraphs less 110h bytes, and the segment moves so that the address still wraps round to C0h.
$ zorvane --drive C=@GUEST@ --shell 'C:\CPMSMALL.EXE'
block paragraphs 006E, far call to FFAF:05D0
