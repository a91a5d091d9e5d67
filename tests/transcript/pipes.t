# Pipes run their stages one after the other through temporary files named CMD<hex> in TEMP, TMP, TEMPDIR, TMPDIR, \TEMP, \TMP, the current directory or the boot drive's root (the next place when one fails), and delete them afterwards, also when a signal ends the process while a pipe runs.
$ mkdir -p @TMP@/c @TMP@/d @TMP@/ro && cp @GUEST@/ENVEXEC.COM @TMP@/c/
# Two and three stages: DATE reads the date that ECHO wrote into the pipe (VER's output goes to ECHO, which does not read it).
$ zorvane --drive C=@TMP@/c /K rem
< stdin
| echo 03-04-2031 | date
| date < nul
| ver | echo 05-06-2032 | date
| date < nul

C:\>echo 03-04-2031 | date
~ ^Current date is [A-Z][a-z]{2} [0-9]{2}-[0-9]{2}-[0-9]{4}$
Enter new date (mm-dd-yy):␣
C:\>date < nul
~ ^Current date is [A-Z][a-z]{2} 03-04-2031$
Enter new date (mm-dd-yy):␣
C:\>ver | echo 05-06-2032 | date
~ ^Current date is [A-Z][a-z]{2} 03-04-2031$
Enter new date (mm-dd-yy):␣
C:\>date < nul
~ ^Current date is [A-Z][a-z]{2} 05-06-2032$
Enter new date (mm-dd-yy):␣
C:\>
$ ls -A @TMP@/c
ENVEXEC.COM
# Empty stages run nothing; output into a last empty stage is gone; no pipe file stays.
$ zorvane --drive C=@TMP@/c /K rem
< stdin
| | |
| |
| echo lost |
|   |  echo shown

C:\>| |

C:\>|

C:\>echo lost |

C:\>  |  echo shown
shown

C:\>
$ ls -A @TMP@/c
ENVEXEC.COM
# TEMP names a missing directory, TMP a read-only drive (whose critical error is answered F), TEMPDIR a drive that works: the pipe file goes there, although the current drive is read-only.
< file c/ENV.TXT lf
| TEMP=C:\\NOSUCH
| TMP=E:\\
| TEMPDIR=D:\\
$ zorvane --drive C=@TMP@/c,ro --drive D=@TMP@/d --drive E=@TMP@/ro,ro --shell 'C:\ENVEXEC.COM /K rem'
< stdin
| echo 01-01-2040 | date
| f\c
| date < nul

C:\>echo 01-01-2040 | date
Error writing to drive E: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
~ ^Current date is [A-Z][a-z]{2} [0-9]{2}-[0-9]{2}-[0-9]{4}$
Enter new date (mm-dd-yy):␣
C:\>date < nul
~ ^Current date is [A-Z][a-z]{2} 01-01-2040$
Enter new date (mm-dd-yy):␣
C:\>
$ cd @TMP@ && ls -A d ro
d:

ro:
# A CMD0 that exists already is left alone: the pipe file is the next name.
< file c/ENV.TXT lf
| TEMP=D:\\
< file d/CMD0
| keep
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/d --shell 'C:\ENVEXEC.COM /C echo 02-02-2042 | date' >/dev/null && ls -A @TMP@/d && od -An -c @TMP@/d/CMD0
CMD0
   k   e   e   p  \r  \n
# No place takes a pipe file (the read-only drive's critical errors answered F): message 7, and nothing of the line runs after the first stage.
$ zorvane --drive C=@TMP@/ro,ro /K rem
< stdin
| echo 01-01-2040 | date
| ff\c
| echo next line

C:\>echo 01-01-2040 | date
Error writing to drive C: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Error writing to drive C: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Cannot create a temporary file for the pipe: no usable directory

C:\>echo next line
next line

C:\>
# Programs in pipes: a generator through two filters into a file; a program's standard output goes into the pipe while its handle 2 stays the console (the host's standard error); no pipe file stays.
$ mkdir -p @TMP@/p && cp @GUEST@/GEN.COM @GUEST@/UPCASE.COM @GUEST@/ERROUT.COM @TMP@/p/
$ cd @TMP@/p && zorvane --drive C=. /C 'gen 2 | upcase | upcase > out.txt' >/dev/null && wc -c < out.txt && sort -u out.txt | od -An -c
2048
   A   B   C   D   E   F   G   H   I   J   K   L   M   N   O   P
   Q   R   S   T   U   V   W   X   Y   Z   0   1   2   3   4   5
   6   7   8   9   A   B   C   D   E   F   G   H   I   J   K   L
   M   N   O   P   Q   R   S   T   U   V   W   X   Y   Z  \r  \n
$ cd @TMP@/p && zorvane --drive C=. /C 'errout | upcase' 2>/dev/null
TO STANDARD OUTPUT
STANDARD OUTPUT AGAIN
$ cd @TMP@/p && zorvane --drive C=. /C 'errout | upcase' 2>&1 >/dev/null
to standard error
$ cd @TMP@/p && zorvane --drive C=. /C 'upcase < out.txt | errout > res.txt' >/dev/null 2>&1; tr -d '\r' < res.txt
to standard output
standard output again
# The input is the first stage's and the output the last stage's, wherever they are written: UPCASE reads the pipe, not the input file, and its output goes to the file.
< file p/in.txt
| from the file
$ cp @GUEST@/ARGS.COM @TMP@/p/ && cd @TMP@/p && zorvane --drive C=. /C 'args 4 > last.txt | upcase < in.txt' && tr -d '\r' < last.txt
[ 4  ]
FCB1 0|4          |
FCB2 0|           |
$ ls -A @TMP@/p
ARGS.COM
ERROUT.COM
GEN.COM
UPCASE.COM
in.txt
last.txt
out.txt
res.txt
# An internal command into a program: DIR /B lists the directory, and the pipe file it writes into (the current directory's CMD0, as no other place is set) is there while it runs and gone afterwards.
$ mkdir -p @TMP@/q && cp @GUEST@/UPCASE.COM @TMP@/q/ && cd @TMP@/q && zorvane --drive C=. /C 'dir /b | upcase' && ls -A
UPCASE.COM
CMD0
UPCASE.COM
# A signal that ends the process while the first stage writes into its pipe file (TYPE reads CON, which waits for input) removes the file.
$ for sig in TERM HUP; do rm -rf sig && mkdir sig && rm -f in && mkfifo in; zorvane --drive C=sig /K rem <in >/dev/null 2>&1 & pid=$!; exec 3>in; printf 'type con | sort\r\nabc\r\n' >&3; n=0; while [ "$(ls sig | wc -l)" -lt 1 ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done; echo "$sig: $(ls sig) while the pipe runs"; kill -$sig $pid; wait $pid; echo "ended by signal $(($? - 128)), $(ls sig | wc -l) files left"; exec 3>&-; done 2>/dev/null
TERM: cmd0 while the pipe runs
ended by signal 15, 0 files left
HUP: cmd0 while the pipe runs
ended by signal 1, 0 files left
