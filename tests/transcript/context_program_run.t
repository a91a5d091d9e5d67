# While a program runs, the context segment (144 paragraphs) is out of the memory chain, so the program's memory is not split by it; afterwards the aliases, the history and the directory stack are all there again.
$ zorvane --umb off --drive C=@GUEST@ --console=headless --history none --screen 80x40 --keys 'alias ll=dir /w{Enter}pushd{Enter}memwalk{Enter}alias{Enter}dirs{Enter}history{Enter}' --screen-dump - /K rem | grep -v -e '^fit' -e '^strategy' -e '^too much'

C:\>alias ll=dir /w

C:\>pushd

C:\>memwalk
0050 M owner 0056 size 0003 COMMAND
0054 M owner 0000 size 0000
~ ^0055 M owner 0056 size [0-9A-F]{4} COMMAND$
~ ^[0-9A-F]{4} M owner [0-9A-F]{4} size 0004$
~ ^[0-9A-F]{4} M owner [0-9A-F]{4} size 0100 MEMWALK$
~ ^[0-9A-F]{4} Z owner 0000 size [0-9A-F]{4}$

C:\>alias
LL=dir /w

C:\>dirs
0001=C:\
1 entries

C:\>history
0001=alias ll=dir /w
0002=pushd
0003=memwalk
0004=alias
0005=dirs
0006=history
6 entries

C:\>
