# A permanent shell (/P) shows the banner, runs \autoexec.bat or asks DATE and TIME, and refuses to end when its input is over; it never exits, so each run here is stopped from outside.
$ timeout 1 zorvane /P /D </dev/null

~ ^Zorvane version [0-9.]+ pl [0-9]+ XMS_Swap \[.*\]$
String #163
String #17
>

The shell is about to be terminated, though, this is
forbidden (usually by enabling the "/P" option).
You must reboot the system or, if this shell runs in
a multitasking environment, terminate this process/task manually.

? exit 124
$ timeout 1 zorvane /P:\\none.bat </dev/null

~ ^Zorvane version .*$
String #13
DATE is not available in this version of Zorvane yet.
TIME is not available in this version of Zorvane yet.
String #17
>

The shell is about to be terminated, though, this is
forbidden (usually by enabling the "/P" option).
You must reboot the system or, if this shell runs in
a multitasking environment, terminate this process/task manually.

? exit 124
$ printf 'exit\r\necho still here\r\n' | timeout 1 zorvane /P /C echo first | head -9

~ ^Zorvane version .*$
DATE is not available in this version of Zorvane yet.
TIME is not available in this version of Zorvane yet.
first

String #17
>
String #17
