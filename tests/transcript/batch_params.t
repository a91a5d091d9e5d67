# A batch file's parameters: %0 as typed, %1-%9 split at blanks, ",", ";", "=" and "/" (quotes group and go), the empty text beyond the last; SHIFT and SHIFT DOWN move them all, also inside a FOR loop; %% and %NAME% in batch text.
< file params.bat
| @echo off
| echo 0=%0 1=%1 2=%2 3=%3 5=[%5] 6=%6 7=[%7]
| shift
| echo after shift: %0 / %1
| shift 5
| echo shift 5 shifts one: %0
| shift down
| shift DOWN
| shift down
| shift down
| echo down to the start: %0 %1
| echo 100%% of %comspec% and [%NOSUCH%]
| for %%a in (%3 %4) do echo element %%a of %0
| for %%a in (1 2) do shift
| echo shifted in a loop: %1
$ zorvane /C 'params.bat one "two words",three;four=five/six'
0=params.bat 1=one 2=two words 3=three 5=[five] 6=/six 7=[]
after shift: one / two words
shift 5 shifts one: two words
down to the start: params.bat one
100% of Z:\COMMAND.COM and []
element three of params.bat
element four of params.bat
shifted in a loop: three
# Parameters belong to each batch file: a CALLed one has its own, and the caller's come back.
< file outer.bat
| @echo off
| call inner.bat x y
| echo outer: %0 %1
< file inner.bat
| @echo inner: %0 %1 %2
$ zorvane /C outer.bat a
inner: inner.bat x y
outer: outer.bat a
# Outside a batch file SHIFT does nothing and %1 stays as typed.
$ printf 'shift\r\necho %%1\r\n' | zorvane /K rem

C:\>shift

C:\>echo %1
%1

C:\>
# %0 is the name exactly as typed or called, in its own case, with or without its extension.
< file show0.bat
| @echo [%0]
< file caller.bat
| @echo off
| call Show0.Bat
| call show0
| sHOW0
$ zorvane /C show0 && zorvane /C Show0.Bat && zorvane /C caller
[show0]
[Show0.Bat]
[Show0.Bat]
[show0]
[sHOW0]
