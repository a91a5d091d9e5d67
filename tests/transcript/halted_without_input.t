# A PC halted with interrupts off where no input can ever come (its stream input at its end, a key script used up) is stopped with a notice on stderr and status 126 instead of waiting until it is killed; so is a permanent shell whose reload from extended memory fails, after the swap-in and halt texts (the timeout only catches a PC that would wait for ever).
$ timeout 10 zorvane --drive C=@GUEST@ --shell 'C:\CLIHLT.COM' </dev/null 2>&1
halting with interrupts off
~ ^zorvane: the PC halted with interrupts off at [0-9A-F]{4}:0111 and no input can come to wake it: the PC is stopped$
? exit 126
$ timeout 10 zorvane --console=headless --screen-dump - --drive C=@GUEST@ --shell 'C:\CLIHLT.COM'
halting with interrupts off
~ ^zorvane: the PC halted with interrupts off at [0-9A-F]{4}:0111 and no input can come to wake it: the PC is stopped$
? exit 126
$ printf 'BADMEM xms\r\n' | timeout 10 zorvane --drive C=@GUEST@ /P /D 2>@TMP@/err; echo "exit $?"; cat @TMP@/err
...
C:\>BADMEM xms
freed the XMS handles


Zorvane: XMSSwap-In: XMS copy error
Cannot terminate permanent Zorvane instance
System halted ... reboot or power off nowexit 126
~ ^zorvane: the PC halted with interrupts off at [0-9A-F]{4}:[0-9A-F]{4} and no input can come to wake it: the PC is stopped$
