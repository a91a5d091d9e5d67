# FC compares two files as text, showing each difference with the line before it and the first line where the files agree again, or byte by byte (/B and program files), and ends with 0 when they are the same, 1 when they differ, 2 when a file cannot be read, 255 for a bad command line.
< file a.txt
| one
| two
| three
| four
| five
| six
< file b.txt
| one
| two
| THREE
| four
| five
| six
| seven
< file c.txt
| one
| two
| three
| four
| five
| six
< file blanks.txt
| one  two
|   three
< file blanks2.txt
| one two
| three\t
< file tabs.txt
| x\ty
< file tabs2.txt
| x       y
< file far.txt
| alpha
| beta
| gamma
| delta
| epsilon
< file far2.txt
| alpha
| b
| c
| d
| epsilon
< file a.bin raw
| AB\x00C
< file b.bin raw
| AX\x00D!
< file p.com raw
| \x90\x90\xC3\r\n
< file q.com raw
| \x90\x90\xC3\n
$ zorvane /C 'z:\fc a.txt c.txt'
Comparing files A.TXT and C.TXT
FC: no differences encountered

$ zorvane /C 'z:\fc a.txt b.txt'
Comparing files A.TXT and B.TXT
***** A.TXT
two
three
four
***** B.TXT
two
THREE
four
*****

***** A.TXT
six
***** B.TXT
six
seven
*****

? exit 1
# /C ignores case, /N numbers the lines.
$ zorvane /C 'z:\fc /c /n a.txt b.txt'
Comparing files A.TXT and B.TXT
***** A.TXT
    6:  six
***** B.TXT
    6:  six
    7:  seven
*****

? exit 1
# /A shows the first and the last line of a longer difference; /1 resyncs on one line.
$ zorvane /C 'z:\fc /a /1 far.txt far2.txt'
Comparing files FAR.TXT and FAR2.TXT
***** FAR.TXT
alpha
...
epsilon
***** FAR2.TXT
alpha
...
epsilon
*****

? exit 1
$ zorvane /C 'z:\fc /1 far.txt far2.txt'
Comparing files FAR.TXT and FAR2.TXT
***** FAR.TXT
alpha
beta
gamma
delta
epsilon
***** FAR2.TXT
alpha
b
c
d
epsilon
*****

? exit 1
# /LB2 gives up after two lines that differ in a row.
$ zorvane /C 'z:\fc /lb2 far.txt far2.txt'
Comparing files FAR.TXT and FAR2.TXT
Resync failed.  Files are too different.

? exit 1
# /W compares runs of blanks and tabs as one blank and leaves them out at either end.
$ zorvane /C 'z:\fc /w blanks.txt blanks2.txt'
Comparing files BLANKS.TXT and BLANKS2.TXT
FC: no differences encountered

$ zorvane /C 'z:\fc blanks.txt blanks2.txt' | head -2
Comparing files BLANKS.TXT and BLANKS2.TXT
***** BLANKS.TXT
# Tabs expand to the next multiple of 8 before the comparison, unless /T.
$ zorvane /C 'z:\fc tabs.txt tabs2.txt'
Comparing files TABS.TXT and TABS2.TXT
FC: no differences encountered

$ zorvane /C 'z:\fc /t tabs.txt tabs2.txt'
Comparing files TABS.TXT and TABS2.TXT
***** TABS.TXT
x	y
***** TABS2.TXT
x       y
*****

? exit 1
# Binary: the offset and both bytes of each difference, then which file is longer.
$ zorvane /C 'z:\fc /b a.bin b.bin'
Comparing files A.BIN and B.BIN
00000001: 42 58
00000003: 43 44
FC: B.BIN longer than A.BIN

? exit 1
# A .COM file is compared byte by byte without /B; /L compares it as text, where CR LF and LF end the same line.
$ zorvane /C 'z:\fc p.com q.com'
Comparing files P.COM and Q.COM
00000003: 0D 0A
FC: P.COM longer than Q.COM

? exit 1
$ zorvane /C 'z:\fc p.com q.com /l'
Comparing files P.COM and Q.COM
FC: no differences encountered

# Wildcards: the second name takes its parts from each file the first one matches.
< file w/X1.TXT
| same
< file w/X2.TXT
| mine
< file w/bak/X1.TXT
| same
< file w/bak/X2.TXT
| theirs
$ zorvane /C 'z:\fc w\x*.txt w\bak\*.*'
Comparing files W\X1.TXT and W\BAK\X1.TXT
FC: no differences encountered

Comparing files W\X2.TXT and W\BAK\X2.TXT
***** W\X2.TXT
mine
***** W\BAK\X2.TXT
theirs
*****

? exit 1
# Errors: a file that cannot be opened, too few or too many names, a bad switch.
$ for a in 'a.txt gone.txt' 'gone.txt a.txt' 'a.txt' 'a.txt b.txt c.txt' '/q a.txt b.txt' '/lb0 a.txt b.txt'; do zorvane /C "z:\\fc $a" 2>&1 >/dev/null; echo "exit $?"; done
FC: cannot open GONE.TXT - File not found
exit 2
FC: cannot open GONE.TXT - File not found
exit 2
FC: Insufficient number of file specifications
exit 255
Too many parameters - c.txt
exit 255
Invalid switch - /q
exit 255
Invalid switch - /lb0
exit 255
$ zorvane /C 'z:\fc /?' | head -4
Compares two files or sets of files and shows the differences between them.

FC [/A] [/C] [/L] [/LBn] [/N] [/T] [/W] [/nnnn] [drive1:][path1]file1
   [drive2:][path2]file2
