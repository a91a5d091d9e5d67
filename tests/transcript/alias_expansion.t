# Aliases from ALIAS replace the first word of a line, after variable expansion (an alias text is not expanded again) and before redirection: leading blanks go, *NAME runs the name itself, a word followed by a backslash, a colon or a quote stays, an alias naming itself expands once, two naming each other stop after each was used once, and a line that grows too long gets its message and runs as it was.
$ cp @GUEST@/ARGS.COM @GUEST@/UPCASE.COM @TMP@/
$ zorvane --drive C=@TMP@ /E:1024 /K rem 2>&1
< stdin
| echo off
| alias e=echo [e]
| e one
|   e two
| *e three
| e.\\
| e:x
| "e" four
| alias echo=echo [self]
| echo five
| alias ping=pong x
| alias pong=ping y
| ping z
| alias w=echo %%path%%
| w six
| alias a=args 5
| a 7 | upcase > out.txt
| alias a=
| *echo [%errorlevel%]
| set V=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
| alias l=*echo %V%%V%
| l x
| l %V%
| *echo [%errorlevel%]

C:\>echo off
alias e=echo [e]
e one
[e] one
  e two
[e] two
*e three
Bad command or file name - "E"
e.\
Bad command or file name - "E.\"
e:x
Bad command or file name - "E:x"
"e" four
Bad command or file name - "e"
alias echo=echo [self]
echo five
[self] five
alias ping=pong x
alias pong=ping y
ping z
Bad command or file name - "PING"
alias w=echo %%path%%
w six
[self] %path% six
alias a=args 5
a 7 | upcase > out.txt
alias a=
*echo [%errorlevel%]
[0]
set V=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
alias l=*echo %V%%V%
l x
~ ^a{200} x$
l %V%
Line too long after alias expansion
Bad command or file name - "L"
*echo [%errorlevel%]
[0]
$ tr -d '\r' < out.txt
[ 5 7 ]
FCB1 0|5          |
FCB2 0|7          |
