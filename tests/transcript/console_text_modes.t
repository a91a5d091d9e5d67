# The PC's text screen is 80x25 unless --screen sets it, in every back end; INT 10h mode sets give 40x25 or that size, and the font calls give the rows that fit (50 and 28 rows of 400 scan lines, 43 of 350).
$ zorvane --drive C=@GUEST@ --shell 'C:\MODES.COM'
80x25
40x25
80x25
80x50
info rows-1=49 height=8
80x28
80x25
80x43
80x25
$ zorvane --screen 100x30 --drive C=@GUEST@ --shell 'C:\MODES.COM'
100x30
40x25
100x30
100x50
info rows-1=49 height=8
100x28
100x25
100x43
100x30
$ zorvane --console=headless --screen 132x43 --screen-dump - --drive C=@GUEST@ --shell 'C:\MODES.COM'
132x43
