# Redirection forms: > creates or empties, >> appends (and creates), < reads, a redirection may stand anywhere and the last of a direction wins, double quotes keep the signs as text (an apostrophe does not), a device colon is dropped; every line gets its standard handles back.
$ cd @TMP@ && zorvane /C 'echo one > x.txt' && zorvane /C 'echo two >> x.txt' && od -An -c x.txt
   o   n   e      \r  \n   t   w   o      \r  \n
$ cd @TMP@ && zorvane /C 'echo new>x.txt' >/dev/null && zorvane /C '>y.txt echo front' >/dev/null && zorvane /C 'echo made >> z.txt' >/dev/null && od -An -c x.txt y.txt z.txt
   n   e   w  \r  \n   f   r   o   n   t  \r  \n   m   a   d   e
      \r  \n
$ cd @TMP@ && zorvane /C 'echo a>b' >/dev/null && od -An -c b && zorvane /C 'echo "a>b" and don'"'"'t>c' && tr -d '\r' < c
   a  \r  \n
"a>b" and don't
$ cd @TMP@ && zorvane /C 'echo last > first.txt > second.txt' >/dev/null && ls first.txt second.txt 2>&1 | sort
ls: cannot access 'first.txt': No such file or directory
second.txt
$ cd @TMP@ && zorvane /C 'echo to the screen > con:' && zorvane /C 'echo nowhere > NUL' && zorvane /C 'echo nowhere >nul:' && ls
to the screen␣
b
c
second.txt
x.txt
y.txt
z.txt
# Standard input from a file, and a line after a redirected one reads and writes the console again.
< file date.txt
| 07-08-2033
$ zorvane --drive C=@TMP@ /K rem
< stdin
| date < date.txt > nul
| date < nul
| echo back on the screen

C:\>date < date.txt > nul

C:\>date < nul
Current date is Fri 07-08-2033
Enter new date (mm-dd-yy):␣
C:\>echo back on the screen
back on the screen

C:\>
# With a printer, PRN and PRN: take the output, > and >> alike.
$ cd @TMP@ && zorvane --printer printed.txt /C 'echo one > prn' >/dev/null && zorvane --printer printed.txt /C 'echo two >> PRN:' >/dev/null && od -An -c printed.txt
   o   n   e      \r  \n   t   w   o      \r  \n
# An apostrophe is an ordinary character: the redirection and the pipe after it work.
$ cp @GUEST@/READCON.COM readcon.com && zorvane /C "echo don't > q.txt" && tr -d '\r' < q.txt && zorvane /C "echo it's | readcon"
don't␣
reads=1 bytes=7
