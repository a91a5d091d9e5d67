# FIND shows the lines of its input or of named files that hold a string (/V those that do not), counts them with /C, numbers them with /N, ignores case with /I, heads each named file with its name, and ends with 0 when a line was found, 1 when none was, 2 on an error.
< file fruit.txt
| apple pie
| Banana split
| cherry apple
| plain
< file other.txt
| no match here
< file quote.txt
| say "hi" now
| say hi now
$ zorvane /C 'type fruit.txt | z:\find /c "apple"'
2
$ zorvane /C 'z:\find "apple" < fruit.txt'
apple pie
cherry apple
$ zorvane /C 'z:\find /n /i "APPLE" fruit.txt other.txt'

---------- FRUIT.TXT
[1]apple pie
[3]cherry apple

---------- OTHER.TXT
$ zorvane /C 'z:\find /c "apple" *.txt'

---------- FRUIT.TXT: 2

---------- OTHER.TXT: 0

---------- QUOTE.TXT: 0
$ zorvane /C 'z:\find /v /n "apple" fruit.txt'

---------- FRUIT.TXT
[2]Banana split
[4]plain
# "" inside the string stands for one quote.
$ zorvane /C 'z:\find """hi""" quote.txt'

---------- QUOTE.TXT
say "hi" now
# Nothing found: exit code 1.
$ zorvane /C 'z:\find "zzz" fruit.txt'

---------- FRUIT.TXT
? exit 1
$ zorvane /C 'type fruit.txt | z:\find /c "zzz"'
0
? exit 1
# Errors: exit code 2, with the reason on standard error.
$ for a in '"x" gone.txt' 'zzz' '' '/q "x"' '"x" fruit.txt gone.txt'; do zorvane /C "z:\\find $a" 2>&1 >/dev/null; echo "exit $?"; done
File not found - GONE.TXT
exit 2
FIND: Parameter format not correct
exit 2
Required parameter missing
exit 2
Invalid switch - /q
exit 2
File not found - GONE.TXT
exit 2
$ zorvane /C 'z:\find /?'
Searches for a text string in files or in its input.

FIND [/V] [/C] [/N] [/I] "string" [[drive:][path]filename...]

  /V        shows the lines that do not hold the string
  /C        shows only the number of lines that hold it
  /N        shows each line's number
  /I        ignores the case of letters
  "string"  the text to look for ("" in it stands for one ")

The exit code is 0 when a line was found, 1 when none was, 2 on an error.
# FIND /C over text that is more than its reads and windows of bytes: lines of every length from none to longer than a window, line ends at every place in one, a last line with no line end; the count is grep's.
$ awk 'BEGIN{for(i=0;i<3000;i++){s="";for(j=0;j<i%70;j++)s=s ((j%7==3&&i%3==0)?"x":"a");printf "%s\r\n",s}}' > lines.txt; printf 'aax' >> lines.txt; grep -c x lines.txt; zorvane /C 'z:\find /c "x" < lines.txt'; zorvane /C 'z:\find /c "x" lines.txt'
943
943

---------- LINES.TXT: 943
