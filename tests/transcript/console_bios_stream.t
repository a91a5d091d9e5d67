# Text a program writes through the BIOS at the cursor (INT 10h 09h and 0Ah) reaches a pipe as teletype text does: once when the program writes a character and then teletypes it, not at all for a blank fill or a page that is not shown, and on a line of its own when the program placed it on another row. The screen is as the program made it.
$ zorvane --drive C=@GUEST@ --shell 'C:\BIOSOUT.COM' </dev/null
Hi
ok
x
===
B
done
$ zorvane --raw-output --drive C=@GUEST@ --shell 'C:\BIOSOUT.COM' </dev/null | od -An -c
   H   i  \r  \n   o   k  \r  \n   x  \r  \n   =   =   =  \r  \n
   B  \r  \n   d   o   n   e  \r  \n
$ zorvane --console=headless --screen-dump - --drive C=@GUEST@ --shell 'C:\BIOSOUT.COM'
Hi
ok
x









===

     B
done
