# SORT writes the lines of its input in the country's collating order (letters without case, as DOS sorts), backwards with /R, from column n with /+n; lines that weigh the same keep their order, and input far beyond 64 KiB is sorted whole.
< file fruit.txt
| Apple Pie
| plain
| Banana split
| cherry apple
| apple pie
| banana boat
# "Apple Pie" and "apple pie" weigh the same and keep the input's order.
$ zorvane /C 'z:\sort < fruit.txt'
Apple Pie
apple pie
banana boat
Banana split
cherry apple
plain
$ zorvane /C 'type fruit.txt | z:\sort /r'
plain
cherry apple
Banana split
banana boat
Apple Pie
apple pie
# From column 2: "anana boat" < "anana split" < "herry apple" < "lain" < "pple pie".
$ zorvane /C 'z:\sort /+2 < fruit.txt'
banana boat
Banana split
cherry apple
plain
Apple Pie
apple pie
# 200,000 lines (about 1.4 MiB): the same order as the host's sort on text whose collating order is the bytes' order.
$ awk 'BEGIN { for (i = 0; i < 200000; i++) printf "%06d\r\n", (i * 7919) % 200000 }' > big.txt && zorvane /C 'z:\sort < big.txt > sorted.txt' && tr -d '\r' < big.txt | LC_ALL=C sort > want.txt && tr -d '\r' < sorted.txt | cmp - want.txt && wc -l < sorted.txt
200000
$ for a in /x 'word' '/+x'; do zorvane /C "z:\\sort $a" 2>&1 >/dev/null; echo "exit $?"; done
Invalid switch - /x
exit 1
Too many parameters - word
exit 1
Invalid switch - /+x
exit 1
