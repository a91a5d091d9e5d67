# Abort answered to a critical error in the shell's own DOS call ends the shell through its resident termination code: exit code 255, and a nested shell's XMS block freed (the program run afterwards counts as many free XMS handles as ever); a permanent shell shows the halt text instead.
$ zorvane --console=headless --keys 'A' --screen-dump - --drive A= /C 'dir A:'
Error reading from drive A: DOS area: drive not ready
(A)bort, (R)etry, (F)ail?
? exit 255
$ zorvane --console=headless --keys 'SHELLOUT dir A:{Enter}AC:{Enter}CHAIN{Enter}' --screen-dump - --drive A= --drive C=@GUEST@ /K rem | grep -v '^[0-9A-F]\{4\} '

C:\>SHELLOUT dir A:
Error reading from drive A: DOS area: drive not ready
(A)bort, (R)etry, (F)ail?
back from Z:\COMMAND.COM, return code 255

A:\>C:

C:\>CHAIN
own block 0055 bytes 653984
parent in conventional memory: 0 bytes
free XMS handles besides this program's: 62

C:\>
$ timeout 10 zorvane --console=headless --keys 'A' --screen-dump - --drive A= /P /D /K 'dir A:'
...
Error reading from drive A: DOS area: drive not ready
(A)bort, (R)etry, (F)ail?

Cannot terminate permanent Zorvane instance
System halted ... reboot or power off now
~ ^zorvane: the PC halted with interrupts off at [0-9A-F]{4}:[0-9A-F]{4} and no input can come to wake it: the PC is stopped$
? exit 126
