# MORE pages its input by the screen's rows (the BIOS data area's): after each screenful "-- More --" waits for a key, Ctrl-C asks the batch file whether to stop, and output that is not the console is copied whole.
< file lines.txt
| line 1
| line 2
| line 3
| line 4
| line 5
| line 6
| line 7
| line 8
| line 9
| line 10
| line 11
| line 12
| line 13
| line 14
| line 15
| line 16
| line 17
| line 18
| line 19
| line 20
| line 21
| line 22
| line 23
| line 24
| line 25
| line 26
| line 27
| line 28
| line 29
| line 30
< file m.bat
| @echo off
| type lines.txt | z:\\more
| echo after more
# A screen of 12 rows takes 11 lines and the prompt; the key script has no keys, and once it has ended each prompt reads the end-of-input key and goes on. The last screen shows the second prompt after line 22.
$ zorvane --console=headless --screen 40x12 --screen-dump - /C 'z:\more < lines.txt'
line 22
-- More --
line 23
line 24
line 25
line 26
line 27
line 28
line 29
line 30
# dir | more in the headless back end: 20 names, 11 before the prompt.
$ mkdir many && for i in $(seq 1 20); do touch many/f$i.txt; done && zorvane --console=headless --screen 40x12 --screen-dump - --drive D=many /C 'dir /b /on d: | z:\more'
-- More --
F2.TXT
F20.TXT
F3.TXT
F4.TXT
F5.TXT
F6.TXT
F7.TXT
F8.TXT
F9.TXT
# Ctrl-C at the prompt: DOS asks whether to end the batch file; No goes on, Yes ends it.
$ zorvane --console=headless --screen 40x12 --keys '{Ctrl-C}n' --screen-dump - /C m.bat
line 22
-- More --
line 23
line 24
line 25
line 26
line 27
line 28
line 29
line 30
after more
$ zorvane --console=headless --screen 40x12 --keys '{Ctrl-C}y' --screen-dump - /C m.bat
^C

Terminate batch job C:\M.BAT (Yes/No/All
)? y
? exit 130
# Into a file MORE pages nothing: the text is copied whole.
$ zorvane /C 'z:\more < lines.txt > out.txt' && tr -d '\r' < out.txt | wc -l && grep -c More out.txt
30
0
? exit 1
$ zorvane /C 'z:\more gone.txt' 2>&1 >/dev/null; echo "exit $?"
File not found - gone.txt
exit 1
$ zorvane /C 'z:\more /x' 2>&1 >/dev/null; echo "exit $?"
Invalid switch - /x
exit 1
