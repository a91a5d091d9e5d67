# Moving and editing within the line: Left, Right, Home, End, insert, Ins and overwrite, Backspace at the end and inside, Del.
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo abcd{Left}{Left}X{Enter}' --screen-dump - /K rem

C:\>echo abXcd
abXcd

C:\>
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo abcd{Home}{Del}{Del}{Del}{Del}{Del}rem{End}!{Enter}' --screen-dump - /K rem

C:\>remabcd!
Bad command or file name - "REMABCD!"

C:\>
? exit 127
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo abcd{Home}{Ins}ECHO{Ins}!{Enter}' --screen-dump - /K rem

C:\>ECHO! abcd
Bad command or file name - "ECHO!"

C:\>
? exit 127
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo abcd{Backspace}{Left}{Backspace}{Home}{Backspace}{Left}{Enter}' --screen-dump - /K rem

C:\>echo ac
ac

C:\>
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo ab{Right}{Right}{Del}{End}{Del}c{Enter}' --screen-dump - /K rem

C:\>echo abc
abc

C:\>
# Esc and Ctrl-C clear the line in place, a Ctrl-C typed ahead of the echo too; keys without a meaning (Ctrl-Z typed among others too) change nothing.
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo gone{Esc}echo kept{Enter}' --screen-dump - /K rem

C:\>echo kept
kept

C:\>
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo partial{Ctrl-C}echo whole{Enter}' --screen-dump - /K rem

C:\>echo whole
whole

C:\>
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo t{Ctrl-Z}mp{Ctrl-A}{F12}{PgUp}{Alt-X}{Enter}' --screen-dump - /K rem

C:\>echo tmp
tmp

C:\>
# The template is the line entered before: F1 and Right at the end copy one character, F3 the rest; F5 makes the line the template and starts again below an at sign.
$ zorvane --console=headless --screen 40x12 --history none --keys 'echo one{Enter}{F3}{Enter}{F1}{F1}{F1}{F1}{F1}{Right}{Right}x{Enter}' --screen-dump - /K rem

C:\>echo one
one

C:\>echo one
one

C:\>echo onx
onx

C:\>
$ zorvane --console=headless --screen 40x12 --history none --keys 'echo one{Enter}ECHO{F3}{Enter}' --screen-dump - /K rem

C:\>echo one
one

C:\>ECHO one
one

C:\>
$ zorvane --console=headless --screen 40x8 --history none --keys 'echo abc{F5}{F3}{Enter}' --screen-dump - /K rem

C:\>@
    echo abc
abc

C:\>
# Up and Down walk the history; Down from the newest entry gives an empty line, at the new line it does nothing; after Up the template is the entry before the one shown.
$ zorvane --console=headless --screen 40x16 --history none --keys 'echo one{Enter}echo two{Enter}{Up}{Up}{Enter}{Up}{Down}{Down}echo three{Enter}' --screen-dump - /K rem

C:\>echo one
one

C:\>echo two
two

C:\>echo one
one

C:\>echo three
three

C:\>
$ zorvane --console=headless --screen 40x16 --history none --keys 'echo one{Enter}echo two{Enter}{Up}{Esc}{F3}{Enter}{Up}{Up}{Up}{Up}{Up}{Enter}' --screen-dump - /K rem

C:\>echo one
one

C:\>echo two
two

C:\>echo one
one

C:\>echo one
one

C:\>
$ zorvane --console=headless --screen 40x8 --history none --keys '{Up}{Down}{Enter}{Enter}history{Enter}' --screen-dump - /K rem

C:\>
C:\>
C:\>history
0001=history
1 entries

C:\>
