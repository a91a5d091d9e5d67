# A name that is not internal and names no program is reported as not found.
$ zorvane /C hello.com
Bad command or file name - "HELLO.com"
? exit 127
