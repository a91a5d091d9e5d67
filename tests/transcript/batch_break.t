# Ctrl-C during a batch file asks whether to end it: No goes on, Yes ends that file (a caller goes on), All ends every batch file; a key outside Yes, No and All is refused.
$ printf '@echo off\r\necho first\r\npause\r\necho continued\r\n' > p.bat
$ printf '@echo off\r\ncall p.bat\r\necho caller continues\r\n' > c.bat
# The key read by PAUSE comes first; the Ctrl-C behind it is seen when PAUSE writes its line end.
$ zorvane --console=headless --keys 'x{Ctrl-C}n' --screen-dump - /C p.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)?
continued
$ zorvane --console=headless --keys 'x{Ctrl-C}y' --screen-dump - /C c.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)?
caller continues
$ zorvane --console=headless --keys 'x{Ctrl-C}a' --screen-dump - /C c.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)?
# After All the prompt works as before; a key outside the answers leaves the question waiting.
$ zorvane --console=headless --fast-clock --keys 'x{Ctrl-C}qAecho prompt works{Enter}exit{Enter}' --screen-dump - /K c.bat

first
Press any key to continue . . .^C

Terminate batch job C:\P.BAT (Yes/No/All)?
C:\>echo prompt works
prompt works

C:\>exit
# A loop with no console output of its own still sees the key at once.
$ printf '@echo off\r\n:top\r\ngoto top\r\n' > loop.bat
$ (sleep 0.3; printf '\003'; sleep 0.2; printf 'y') | timeout 10 zorvane /C loop.bat

^C
Terminate batch job C:\LOOP.BAT (Yes/No/All)?␣
# A break that a command inside a FOR loop notices asks with a general name for the batch job, as the loop has no file of its own; Yes ends the batch file with its loop, and its caller goes on; No goes on with the loop.
$ printf '@echo off\r\nfor %%%%a in (1 2 3) do pause\r\necho after the loop\r\n' > f.bat
$ printf '@echo off\r\ncall f.bat\r\necho caller continues\r\n' > callf.bat
$ zorvane --console=headless --keys 'x{Ctrl-C}y' --screen-dump - /C callf.bat

Press any key to continue . . .^C

Terminate batch job this batch job (Yes/No/All)?
caller continues
$ zorvane --console=headless --keys 'x{Ctrl-C}nz' --screen-dump - /C f.bat

Press any key to continue . . .^C

Terminate batch job this batch job (Yes/No/All)?
Press any key to continue . . .
Press any key to continue . . .
after the loop
