# FOR runs its command once per element: words, quoted words, wildcards as the files they match (a directory prefix kept, directories left out), nested loops, CALL inside; its variable is replaced byte for byte (case counts) before the line is expanded.
$ mkdir sub dir.txt && touch a.txt b.txt c.log sub/x.txt sub/y.txt
< file forms.bat
| @echo off
| for %%f in (one two,three;four=five) do echo %%f
| for %%f in (*.txt) do echo file %%f
| for %%f in (sub\\*.txt none*.xyz c.log) do echo %%f
| for %%f in () do echo never
| for %%a in (1 2) do for %%b in (x y) do echo %%a%%b
| for %%a in ("a b" c) do echo [%%a]
| for %%a in (a)b c) do echo %%a
| for %%a in (x) do echo %%a%%a-%%%a
| for %%F in (y) do echo %%f %%F
$ zorvane /C forms.bat
one
two
three
four
five
file A.TXT
file B.TXT
sub\X.TXT
sub\Y.TXT
c.log
1x
1y
2x
2y
[a b]
[c]
a)b
c
xx-x
%f y
# An "@" hides only the FOR line; the lines it makes are echoed while echo is on.
# A FOR line that FOR takes whole is followed by no line break of its own.
< file at.bat
| @for %%a in (1 2) do rem %%a
$ zorvane /C at.bat
C:\>rem 1
C:\>rem 2
# CALL inside a loop returns to the loop; a batch file named without CALL ends the loop and its caller.
< file calls.bat
| @echo off
| for %%a in (1 2) do call sub.bat
| for %%a in (1 2) do next.bat
| echo never
< file sub.bat
| @echo in sub
< file next.bat
| @echo in next
$ zorvane /C calls.bat
in sub
in sub
in next
# At the prompt one percent sign is the usual form.
$ printf 'for %%a in (p q) do echo %%a\r\n' | zorvane /K rem

C:\>for %a in (p q) do echo %a
C:\>echo p
p

C:\>echo q
q

C:\>
# What is wrong with a FOR line is said by the FOR command.
$ for a in 'x in (a) do echo' '%%ab in (a) do echo' '%%a on (a) do echo' '%%a in(a) do echo' '%%a in a do echo' '%%a in (a do echo' '%%a in (a) echo' '%%a in (a) do' '%%a in (a) do  '; do zorvane /C "for $a"; done
Invalid FOR variable: %%letter expected
Invalid FOR variable: %%letter expected
FOR: IN missing
FOR: IN missing
FOR: set missing or not closed by ')'
FOR: set missing or not closed by ')'
FOR: DO missing
FOR: DO missing
FOR: command missing after DO
? exit 1
# A command that its element makes longer than a command line may be is refused; the loop goes on.
$ printf '@echo off\r\nfor %%%%a in (%0100d short) do echo %%%%a%%%%a%%%%a\r\n' 0 > long.bat
$ zorvane /C long.bat
Command line too long
shortshortshort
# The set is expanded before its elements are taken; a set that its expansion makes too long is refused, and the batch file goes on.
$ printf '@echo off\r\nset L=%0150d\r\nfor %%%%a in (%%L%%%%L%%) do echo never\r\nset W=one two\r\nfor %%%%a in (%%W%% %%1) do echo element %%%%a\r\necho the batch file goes on\r\n' 0 > setlong.bat
$ zorvane /C setlong.bat three
Command line too long
element one
element two
element three
the batch file goes on
# A slash in a set starts a new element, and the character after it is an element of its own: batch files take a switch apart so.
< file slash.bat
| @echo off
| for %%a in (/abc) do echo [%%a]
| for %%a in (x/wp "/q" /) do echo [%%a]
$ zorvane /C slash.bat
[a]
[bc]
[x]
[w]
[p]
[/q]
