# CHOICE asks for one key of a set and ends with its place in the set: a menu batch file branches on it with IF ERRORLEVEL, keys come from a key script or a pipe, case counts only with /S, /T takes the default when no key comes, and bad switches end with 255.
< file menu.bat
| @echo off
| path z:\\
| :menu
| choice /c:abq Pick a, b or q
| if errorlevel 3 goto end
| if errorlevel 2 goto b
| echo chose a
| goto menu
| :b
| echo chose b
| goto menu
| :end
| echo done
# The key x is none of the choices: it is refused, and the next key answers.
$ zorvane --fast-clock --console=headless --keys 'axbQ' --screen-dump - /C menu.bat

Pick a, b or q [A,B,Q]?A
chose a
Pick a, b or q [A,B,Q]?B
chose b
Pick a, b or q [A,B,Q]?Q
done
# Without /C the choices are Y and N; a key from a pipe answers, in either case.
$ printf 'n' | zorvane /C 'z:\choice Continue'
Continue [Y,N]?N
? exit 2
# With /S, y and Y are different keys; /N leaves the choices out of the prompt.
$ printf 'Yy' | zorvane /C 'z:\choice /s /c:yY ok'
ok [y,Y]?Y
? exit 2
$ printf 'q2' | zorvane --fast-clock /C 'z:\choice /n /c:123 Which one?'
Which one?2
? exit 2
# /T: no key comes within the time (the pipe stays open, the clock runs fast), so the default is taken.
$ (sleep 2) | zorvane --fast-clock /C 'z:\choice /c:yn /t:n,5 Wait'
Wait [Y,N]?N
? exit 2
# The input ends before a key of the set: the default with /T, else an error.
$ printf 'x' | zorvane --fast-clock /C 'z:\choice /t:y,9'
[Y,N]?Y
? exit 1
$ printf 'x' | zorvane --fast-clock /C 'z:\choice'
[Y,N]?
CHOICE: the input ended before a choice was made
? exit 255
# Bad command lines say what is wrong and end with 255.
$ for a in /x /t:q,5 /t:y,100 /t:y /c: /c:aa; do zorvane /C "z:\\choice $a" 2>&1 >/dev/null; echo "exit $?"; done
Invalid switch - /x
exit 255
CHOICE: the timeout's default is not one of the choices
exit 255
CHOICE: the timeout's form is /T[:]c,nn (nn from 0 to 99 seconds)
exit 255
CHOICE: the timeout's form is /T[:]c,nn (nn from 0 to 99 seconds)
exit 255
CHOICE: the choices are missing; the form is /C[:]choices
exit 255
CHOICE: the choices must be different keys that can be shown
exit 255
$ zorvane /C 'z:\choice /?'
Waits for a key among a set of choices; the exit code is the key's place in the set.

CHOICE [/C[:]choices] [/N] [/S] [/T[:]c,nn] [text]

  /C[:]choices  the keys allowed (YN when not given)
  /N            the choices and the ? are not shown after the text
  /S            the keys are told apart by their case
  /T[:]c,nn     choice c is taken after nn seconds (0 to 99) without a key
  text          the question shown

The exit code is 1 for the first choice, 2 for the second and so on; 0 when the
question was broken off with Ctrl-C, 255 on an error.
