# Tab completion on a small drive: a unique file completes with a blank behind it and a directory with a backslash, in lower case when the line ends in a lower-case letter; several matches extend to their common prefix and beep, and a second Tab lists them in columns, directories in brackets, then shows the prompt and the line again.
$ mkdir -p c/SUBDIR c/EMPTY ro && touch c/ABC.TXT c/ABD.TXT c/README.MD c/SUBDIR/INNER.BAT ro/ONLY.TXT && for i in $(seq 1 300); do : > c/SUBDIR/F$i.TXT; done
$ zorvane --console=headless --screen 70x12 --history none --drive C=c --keys 'echo r{Tab}{Enter}echo S{Tab}{Enter}echo a{Tab}{Tab}{Enter}' --screen-dump - /K rem
C:\>echo readme.md
readme.md

C:\>echo SUBDIR\
SUBDIR\

C:\>echo ab
ABC.TXT        ABD.TXT
C:\>echo ab
ab

C:\>
$ zorvane --console=headless --screen 80x12 --history none --drive C=c --keys 'echo {Tab}{Tab}{Enter}echo subdir\in{Tab}{Enter}echo abc.t{Tab}{Enter}' --screen-dump - /K rem
C:\>echo
ABC.TXT        ABD.TXT        [EMPTY]        README.MD      [SUBDIR]
C:\>echo
ECHO is on

C:\>echo subdir\inner.bat
subdir\inner.bat

C:\>echo abc.txt
abc.txt

C:\>
# No match beeps and leaves the line; Tab away from the end of the line only beeps; an empty directory, a read-only drive, a drive with no medium and a typed character above 7Fh complete nothing or what is there.
$ zorvane --console=headless --screen 70x12 --history none --drive C=c --keys 'echo q{Tab}{Tab}{Enter}echo ab{Left}{Tab}{Enter}echo empty\{Tab}{Tab}{Enter}' --screen-dump - /K rem

C:\>echo q
q

C:\>echo ab
ab

C:\>echo empty\
empty\

C:\>
$ zorvane --console=headless --screen 70x12 --history none --drive C=c --drive D=ro,ro --drive E= --keys 'echo d:o{Tab}{Enter}echo e:x{Tab}{Tab}{Enter}echo café{Tab}{Tab}{Enter}' --screen-dump - /K rem

C:\>echo d:only.txt
d:only.txt

C:\>echo e:x
e:x

C:\>echo café
café

C:\>
# A directory of 300 matches lists them all, five to a row, and the line comes back under them.
$ zorvane --console=headless --screen 80x70 --history none --drive C=c --keys 'echo subdir\f{Tab}{Tab}' --screen-dump - /K rem

C:\>echo subdir\f
F1.TXT         F10.TXT        F100.TXT       F101.TXT       F102.TXT
...
F95.TXT        F96.TXT        F97.TXT        F98.TXT        F99.TXT
C:\>echo subdir\f
subdir\f
