# INT 21h 67h grows a program's handle table beyond 20 into a block of its own, refuses to shrink it below an open handle and puts it back into the PSP; 59h reports the last error with its class, action and locus.
$ mkdir -p @TMP@/c && cp @GUEST@/HANDLES.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --shell 'C:\HANDLES.COM'
extended error 2, class 8, action 3, locus 2
set handle count 40 ok
handle count 40, table in the PSP: no
opened 30, the last as handle 34
shrink to 20 with handle 34 open err 4
extended error 4, class 1, action 4, locus 1
shrink to 10 once closed ok
handle count 20, table in the PSP: yes
