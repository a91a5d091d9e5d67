# DIR /O keeps the directory order of entries that its keys do not tell apart (equal sizes, dates, groups), also when a key is reversed; thirty files of one size and one time.
$ mkdir -p c/p/d1 c/p/d2 && cd c/p && for i in $(seq 1 30); do touch -d '2024-01-01 00:00' f$i.txt; done && touch -d '2024-01-01 00:00' d1 d2
$ zorvane --drive C=@TMP@/c /C 'dir /b p' > plain.txt && for o in /os /o-s /od /o-d /og /oe; do zorvane --drive C=@TMP@/c /C "dir /b /a-d $o p" > sorted.txt; grep -v '^D[12]$' plain.txt | cmp - sorted.txt && echo "$o keeps the order"; done
/os keeps the order
/o-s keeps the order
/od keeps the order
/o-d keeps the order
/og keeps the order
/oe keeps the order
$ zorvane --drive C=@TMP@/c /C 'dir /b /og p' | head -4 && zorvane --drive C=@TMP@/c /C 'dir /b /o-g p' | tail -3
D1
D2
F1.TXT
F10.TXT
F9.TXT
D1
D2
