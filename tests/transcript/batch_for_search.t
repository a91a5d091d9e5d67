# A FOR loop's directory search goes on whatever its command does: a CALL, a program, a batch file with searches of its own, a program that starts more searches than the kernel keeps at once.
$ touch a.txt b.txt c.txt && cp @GUEST@/HELLO.COM hello.com && cp @GUEST@/SEARCHES.COM searches.com
< file show.bat
| @echo %1
< file inner.bat
| @echo off
| for %%g in (*.com) do echo   %1 sees %%g
< file loops.bat
| @echo off
| for %%f in (*.txt) do call show %%f
| for %%f in (*.txt) do hello %%f
| for %%f in (*.txt) do call inner %%f
| for %%f in (*.txt) do searches
| for %%f in (*.txt) do for %%g in (*.bat) do echo %%f %%g
| for %%f in (*.txt) do %COMSPEC% /C show %%f
$ zorvane /C loops.bat
A.TXT
B.TXT
C.TXT
Hello from DOS!
[ A.TXT]
Hello from DOS!
[ B.TXT]
Hello from DOS!
[ C.TXT]
  A.TXT sees HELLO.COM
  A.TXT sees SEARCHES.COM
  B.TXT sees HELLO.COM
  B.TXT sees SEARCHES.COM
  C.TXT sees HELLO.COM
  C.TXT sees SEARCHES.COM
80 searches started
80 searches started
80 searches started
A.TXT INNER.BAT
A.TXT LOOPS.BAT
A.TXT SHOW.BAT
B.TXT INNER.BAT
B.TXT LOOPS.BAT
B.TXT SHOW.BAT
C.TXT INNER.BAT
C.TXT LOOPS.BAT
C.TXT SHOW.BAT

A.TXT


B.TXT


C.TXT

