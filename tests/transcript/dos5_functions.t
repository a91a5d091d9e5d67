# DOS 5 functions that programs call are answered as DOS 5 answers them: 6300h points DS:SI at an empty lead-byte table, 6301h has no Korean input mode (AL=FFh), the null functions give AL=0 and clear carry, and 55h makes a child PSP (memory top from SI, this program as parent, its handles inherited) that becomes the current one.
$ zorvane --drive C=@GUEST@ --shell 'C:\DOS5.COM'
DBCS table: ok
AL=0000, first range 0000
Korean input mode: AL=00FF
function 0018: AL=0000, no carry
function 001D: AL=0000, no carry
function 001E: AL=0000, no carry
function 0020: AL=0000, no carry
function 0061: AL=0000, no carry
function 006B: AL=0000, no carry
child PSP: ok
current PSP is the child
INT 20h 20CD, memory top 1234, parent is us y, handles as ours y
