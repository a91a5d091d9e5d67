# The history that lasts: an interactive shell appends each line it reads at the keyboard to $XDG_STATE_HOME/zorvane/history (made with mode 0600), and the next one starts with those lines.
$ XDG_STATE_HOME=$PWD/state zorvane --console=headless --screen 40x10 --keys 'echo first{Enter}echo  second {Enter}{Enter}exit{Enter}' --screen-dump /dev/null /K rem; cat state/zorvane/history; stat -c %a state/zorvane/history
echo first
echo  second␣
exit
600
$ XDG_STATE_HOME=$PWD/state zorvane --console=headless --screen 40x10 --keys '{Up}{Up}{Up}{Enter}history{Enter}' --screen-dump - /K rem

C:\>history
0001=echo first
0002=echo  second
0003=exit
0004=echo first
0005=history
5 entries

C:\>
# --history names another file and --history none keeps none; a shell reading a pipe, and one that runs a single command with /C, neither read nor write it.
$ zorvane --console=headless --history mine.txt --keys 'echo kept{Enter}' --screen-dump /dev/null /K rem; cat mine.txt
echo kept
$ rm -rf state; XDG_STATE_HOME=$PWD/state zorvane --console=headless --history none --keys 'echo gone{Enter}' --screen-dump /dev/null /K rem; test -e state && echo kept || echo none kept
none kept
$ printf 'echo piped\r\nexit\r\n' | XDG_STATE_HOME=$PWD/state zorvane > /dev/null; XDG_STATE_HOME=$PWD/state zorvane --console=headless --keys 'x' --screen-dump /dev/null /C echo once; test -e state && echo kept || echo none kept
none kept
# A nested shell reads at the keyboard with a history of its own: it neither starts with the file's lines nor adds its own to the file.
$ rm -rf state; XDG_STATE_HOME=$PWD/state zorvane --console=headless --screen 60x20 --keys 'echo before{Enter}z:\command.com{Enter}{Up}{Enter}echo nested{Enter}exit{Enter}echo outer{Enter}' --screen-dump /dev/null /K rem; cat state/zorvane/history
echo before
z:\command.com
echo outer
# The file is UTF-8: characters of the code page go in as their UTF-8 and come back as the code page's bytes; a tab comes back as a blank and a character the code page lacks as a question mark.
$ zorvane --console=headless --history u.txt --keys 'echo café ½{Enter}' --screen-dump /dev/null /K rem; od -An -c u.txt
   e   c   h   o       c   a   f 303 251     302 275  \n
$ printf 'echo caf\303\251\techo \342\202\254\n' >> u.txt; zorvane --console=headless --history u.txt --keys '{Up}{Enter}{Up}{Up}{Up}{Enter}' --screen-dump - /K rem

C:\>echo café echo ?
café echo ?

C:\>echo café ½
café ½

C:\>
# The file keeps the newest 1000 lines.
$ seq -f 'echo line %g' 1 1500 > long.txt && zorvane --console=headless --history long.txt --keys 'echo new{Enter}' --screen-dump /dev/null /K rem; wc -l < long.txt; head -1 long.txt; tail -1 long.txt
1001
echo line 501
echo new
# A file that is not UTF-8 text, one too large, and a folder in its place are skipped with a notice and left as they were.
$ printf 'echo a\0\001\377\n' > binary.txt && cp binary.txt before.txt && zorvane --console=headless --history binary.txt --keys 'echo b{Enter}' --screen-dump - /K rem; cmp binary.txt before.txt && echo unchanged
History file binary.txt skipped: not a UTF-8 text file

C:\>echo b
b

C:\>
unchanged
$ truncate -s 5M huge.txt && zorvane --console=headless --history huge.txt --keys 'echo b{Enter}' --screen-dump - /K rem; stat -c %s huge.txt
History file huge.txt skipped: larger than 4 MiB

C:\>echo b
b

C:\>
5242880
$ mkdir folder && zorvane --console=headless --history folder --keys 'echo c{Enter}' --screen-dump - /K rem
History file folder skipped: Is a directory

C:\>echo c
c

C:\>
