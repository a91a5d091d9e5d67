# Bad redirections get their message (a file opened for appending on a read-only drive takes no write; the disk and printer errors ask the critical-error question, answered F), the shell goes on, and nothing on the drives changes but what was asked for: no name after a sign, a missing input file, an output file on a read-only drive, a printer that is not there; no pipe file is left behind.
< file ro/old.txt
| kept
$ mkdir -p c
$ zorvane --drive C=@TMP@/c --drive E=@TMP@/ro,ro /K rem
< stdin
| echo no name >
| echo no name <
| echo not run < nofile.txt
| echo not run < nofile.txt | date
| echo x > e:\\new.txt
| f\c
| echo 01-01-2050 | date > e:\\old.txt
| f\c
| date < nul
| echo x >> e:\\old.txt
| f\c
| echo to the printer > prn
| f\c
| echo to the printer > prn:
| f\c
| echo still here

C:\>echo no name >
Cannot open output file -␣

C:\>echo no name <
Cannot open input file -␣

C:\>echo not run < nofile.txt
Cannot open input file - nofile.txt

C:\>echo not run < nofile.txt | date
Cannot open input file - nofile.txt

C:\>echo x > e:\new.txt
Error writing to drive E: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Cannot open output file - e:\new.txt

C:\>echo 01-01-2050 | date > e:\old.txt
Error writing to drive E: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Cannot open output file - e:\old.txt

C:\>date < nul
~ ^Current date is [A-Z][a-z]{2} (?!01-01-2050)[0-9]{2}-[0-9]{2}-[0-9]{4}$
Enter new date (mm-dd-yy):␣
C:\>echo x >> e:\old.txt
Error writing to drive E: data area: write-protection violation attempted
(A)bort, (I)gnore, (R)etry, (F)ail?␣

C:\>echo to the printer > prn
Error writing to device PRN: drive not ready
(A)bort, (I)gnore, (R)etry, (F)ail?␣

C:\>echo to the printer > prn:
Error writing to device PRN: drive not ready
(A)bort, (I)gnore, (R)etry, (F)ail?␣

C:\>echo still here
still here

C:\>
$ cd @TMP@ && ls -A c ro && od -An -c ro/old.txt
c:

ro:
old.txt
   k   e   p   t  \r  \n
