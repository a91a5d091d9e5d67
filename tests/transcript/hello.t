# A COM program prints through INT 21h 09h and 02h, sees its command tail, and its return code becomes the host exit status.
$ zorvane --drive C=@GUEST@ --shell 'C:\HELLO.COM one two'
Hello from DOS!
[ one two]
? exit 7
$ zorvane --drive C=@GUEST@ --shell 'c:\hello.com'
Hello from DOS!
[]
? exit 7
$ zorvane --drive C=@GUEST@ --shell 'C:\MISSING.COM'
zorvane: program not found: C:\MISSING.COM
? exit 2
