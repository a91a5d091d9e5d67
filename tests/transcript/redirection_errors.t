# Bad redirections get their message (a file opened for appending on a read-only drive takes no write), the shell goes on, and nothing on the drives changes but what was asked for: no name after a sign, a missing input file, an output file on a read-only drive, a printer that is not there; no pipe file is left behind.
$ mkdir -p @TMP@/c @TMP@/ro && printf 'kept\r\n' > @TMP@/ro/old.txt
$ printf 'echo no name >\r\necho no name <\r\necho not run < nofile.txt\r\necho not run < nofile.txt | date\r\necho x > e:\\new.txt\r\necho 01-01-2050 | date > e:\\old.txt\r\ndate < nul\r\necho x >> e:\\old.txt\r\necho to the printer > prn\r\necho to the printer > prn:\r\necho still here\r\n' | zorvane --drive C=@TMP@/c --drive E=@TMP@/ro,ro /K rem

C:\>echo no name >
Cannot open output file -␣

C:\>echo no name <
Cannot open input file -␣

C:\>echo not run < nofile.txt
Cannot open input file - nofile.txt

C:\>echo not run < nofile.txt | date
Cannot open input file - nofile.txt

C:\>echo x > e:\new.txt
Cannot open output file - e:\new.txt

C:\>echo 01-01-2050 | date > e:\old.txt
Cannot open output file - e:\old.txt

C:\>date < nul
~ ^Current date is [A-Z][a-z]{2} (?!01-01-2050)[0-9]{2}-[0-9]{2}-[0-9]{4}$
Enter new date (mm-dd-yy):␣
C:\>echo x >> e:\old.txt

C:\>echo to the printer > prn

C:\>echo to the printer > prn:

C:\>echo still here
still here

C:\>
$ cd @TMP@ && ls -A c ro && od -An -c ro/old.txt
c:

ro:
old.txt
   k   e   p   t  \r  \n
