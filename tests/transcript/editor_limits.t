# A full line of 254 characters refuses every further character, typed at the end or inside, inserting or overwriting, and runs as it stands; the keys after the refused ones are not held up.
$ zorvane --console=headless --screen 80x8 --history none --keys 'echo yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy{Left}{Left}zz{Home}{Ins}qq{End}zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz{Enter}' --screen-dump - /K rem
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
yyyyyyyyyyyyyyyyyy
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
yyyyyyyyy

C:\>
# A line that wraps over several rows at the bottom of the screen scrolls it, and stays in place while it is edited: characters inserted and deleted in its middle, Home and End across rows; the rows of the line show what runs.
$ zorvane --console=headless --screen 20x6 --history none --keys 'echo 1{Enter}echo 2{Enter}echo abcdefghijklmnopqrstuvwxyz0123456789{Home}{Right}{Right}{Right}{Right}{Right}++{End}{Backspace}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Del}{Enter}' --screen-dump - /K rem
jklmnoqrstuvwxyz0123
45678
++abcdefghijklmnoqrs
tuvwxyz012345678

C:\>
$ zorvane --console=headless --screen 10x9 --history none --keys 'echo 1{Enter}echo abcdefghijABCDEFGHIJ{Home}{Right}{Right}{Right}{Right}{Right}{Del}{Del}{End}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Backspace}{Backspace}{Enter}' --screen-dump - /K rem
1

C:\>echo c
defijABCDE
FGHIJ
cdefijABCD
EFGHIJ

C:\>
$ zorvane --console=headless --screen 12x5 --history none --keys 'echo 1{Enter}echo 0123456789{F5}{F3}{Enter}' --screen-dump - /K rem
    echo 012
3456789
0123456789

C:\>
