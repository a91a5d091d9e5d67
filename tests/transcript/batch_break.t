# Ctrl-C during a batch file asks whether to end it: No goes on, Yes ends that file (a caller goes on), All ends every batch file; a key outside Yes, No and All is refused. The answer stays on the question's line as it was typed.
# The key read by PAUSE comes first; the Ctrl-C behind it is seen when PAUSE writes its line end.
< file p.bat
| @echo off
| echo first
| pause
| echo continued
< file c.bat
| @echo off
| call p.bat
| echo caller continues
$ zorvane --console=headless --keys 'x{Ctrl-C}n' --screen-dump - /C p.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)? n
continued
$ zorvane --console=headless --keys 'x{Ctrl-C}y' --screen-dump - /C c.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)? y
caller continues
$ zorvane --console=headless --keys 'x{Ctrl-C}a' --screen-dump - /C c.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)? a
? exit 130
# After All the prompt works as before; a key outside the answers leaves the question waiting.
$ zorvane --console=headless --fast-clock --keys 'x{Ctrl-C}qAecho prompt works{Enter}exit{Enter}' --screen-dump - /K c.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)? A
C:\>echo prompt works
prompt works

C:\>exit
# A loop with no console output of its own still sees the key at once.
< file loop.bat
| @echo off
| :top
| goto top
$ (sleep 0.3; printf '\003'; sleep 0.2; printf 'y') | timeout 10 zorvane /C loop.bat
^C
Terminate batch job C:\LOOP.BAT (Yes/No/All)? y
? exit 130
# Ctrl-C answers Yes and shows as ^C; when the input ends without an answer the line just ends.
$ (sleep 0.3; printf '\003'; sleep 0.3; printf '\003') | timeout 10 zorvane /C loop.bat
^C
Terminate batch job C:\LOOP.BAT (Yes/No/All)? ^C
? exit 130
$ (sleep 0.3; printf '\003'; sleep 0.3; printf 'x') | timeout 10 zorvane /C loop.bat
^C
Terminate batch job C:\LOOP.BAT (Yes/No/All)?␣
? exit 130
# A break that a command inside a FOR loop notices asks with a general name for the batch job, as the loop has no file of its own; Yes ends the batch file with its loop, and its caller goes on; No goes on with the loop.
< file f.bat
| @echo off
| for %%a in (1 2 3) do pause
| echo after the loop
< file callf.bat
| @echo off
| call f.bat
| echo caller continues
$ zorvane --console=headless --keys 'x{Ctrl-C}y' --screen-dump - /C callf.bat

Press any key to continue . . .^C

Terminate batch job in progress (Yes/No/All)? y
caller continues
$ zorvane --console=headless --keys 'x{Ctrl-C}nz' --screen-dump - /C f.bat

Press any key to continue . . .^C

Terminate batch job in progress (Yes/No/All)? n
Press any key to continue . . .
Press any key to continue . . .
after the loop
# Ctrl-Break asks the same question.
$ zorvane --console=headless --keys '{Ctrl-Break}y' --screen-dump - /C loop.bat
^C

Terminate batch job C:\LOOP.BAT (Yes/No/All)? y
? exit 130
