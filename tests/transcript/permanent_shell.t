# A permanent shell (/P) shows the banner, runs \autoexec.bat or asks DATE and TIME, and refuses to end; when its input is over nobody can type again, so it shows the refusal once and stops the PC with status 125 and a notice on stderr (the timeout only catches a shell that would spin).
$ timeout 10 zorvane /P /D </dev/null

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$
Bypassing '\autoexec.bat'
C:\>


The shell is about to be terminated, though, this is
forbidden (usually by enabling the "/P" option).
You must reboot the system or, if this shell runs in
a multitasking environment, terminate this process/task manually.

zorvane: the permanent shell (/P) may not end, and its input has ended: the PC is stopped
? exit 125
$ timeout 10 zorvane /P:\\none.bat </dev/null

~ ^Zorvane version .*$
File not found - \none.bat
~ Current date is [A-Z][a-z]{2} [0-9]{2}-[0-9]{2}-[0-9]{4}
~ Enter new date \(mm-dd-yy\): Current time is [ 0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]{2})?[ap]m
Enter new time: C:\>


The shell is about to be terminated, though, this is
forbidden (usually by enabling the "/P" option).
You must reboot the system or, if this shell runs in
a multitasking environment, terminate this process/task manually.

zorvane: the permanent shell (/P) may not end, and its input has ended: the PC is stopped
? exit 125
$ printf 'exit\n' | timeout 10 zorvane /P /D 2>&1 >/dev/null
zorvane: the permanent shell (/P) may not end, and its input has ended: the PC is stopped
? exit 125
$ printf 'exit\r\necho still here\r\n' | timeout 10 zorvane /P /C echo first 2>&1 | head -9

~ ^Zorvane version .*$
~ Current date is [A-Z][a-z]{2} [0-9]{2}-[0-9]{2}-[0-9]{4}
Enter new date (mm-dd-yy): exit
~ Current time is [ 0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]{2})?[ap]m
Enter new time: echo still here
Invalid time
Enter new time: first

