# A line with the "?" prefix asks before it runs; keys from a key script answer: Y runs it, a key outside the table is refused and overwritten, N skips the line.
$ zorvane --console=headless --screen 60x25 --keys '? echo confirmed{Enter}y? echo declined{Enter}xn{Enter}exit{Enter}' --screen-dump - /K rem

C:\>? echo confirmed
C:\>echo confirmed (Y/N)? y
confirmed

C:\>? echo declined
C:\>echo declined (Y/N)? n

C:\>
C:\>exit
