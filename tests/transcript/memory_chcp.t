# MEMORY reports the environment, the context segment and its kinds, and the shell's scratch room; CHCP shows both code pages, switches the active one through DOS (the country tables follow it) and refuses what is no number or no code page.
$ zorvane /K rem
< stdin
| memory
| alias ll=echo listing
| memory
...
C:\>memory
Environment segment    : max  2048 bytes; free  2013 bytes
Context segment        : max  2304 bytes; free  2281 bytes
  Aliases        : limit  1024 bytes, current     5 bytes,     0 items
  History        : limit   256 bytes, current     5 bytes,     0 items
  Directory stack: limit   256 bytes, current     5 bytes,     0 items
  Last dir cache : used     0 bytes,     0 items
  Other items    : used     0 bytes,     0 items
Heap                   : free  1024 bytes

C:\>alias ll=echo listing

C:\>memory
Environment segment    : max  2048 bytes; free  2013 bytes
Context segment        : max  2304 bytes; free  2265 bytes
  Aliases        : limit  1024 bytes, current    21 bytes,     0 items
  History        : limit   256 bytes, current     5 bytes,     0 items
  Directory stack: limit   256 bytes, current     5 bytes,     0 items
  Last dir cache : used     0 bytes,     0 items
  Other items    : used     0 bytes,     0 items
Heap                   : free  1024 bytes

C:\>
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| chcp
| chcp 850
| chcp
| CODEPAGE
| chcp 850X
| chcp X
| chcp 999
| chcp 437 ,
| chcp
...
C:\>chcp
Active code page: 437
System code page: 437

C:\>chcp 850

C:\>chcp
Active code page: 850
System code page: 437

C:\>CODEPAGE
ÁÁ
C:\>chcp 850X
Syntax error near '850X'

C:\>chcp X
Syntax error near 'X'

C:\>chcp 999
Cannot change the code page

C:\>chcp 437 ,

C:\>chcp
Active code page: 437
System code page: 437

C:\>
