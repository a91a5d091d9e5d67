# Files changed on the host while the shell runs are seen at once, though the kernel keeps directory listings and the descriptors and bytes of files it has read: a file added or removed shows in DIR and FOR, a file replaced by another of the same size and time and one written over in place with its old time give their new text.
$ mkdir h && printf 'old text\r\n' > h/SAME.TXT && printf 'kept\r\n' > h/KEEP.TXT && printf 'one\r\n' > h/ONE.TXT && mkfifo cmds
$ rm -f out; zorvane --drive C=h /K rem <cmds >out 2>&1 & pid=$!; exec 3>cmds; printf 'dir /b\r\ntype same.txt\r\ntype keep.txt\r\nfor %%f in (*.txt) do echo %%f\r\necho first done\r\n' >&3; n=0; until grep -q "^first done" out 2>/dev/null || [ $n -ge 600 ]; do sleep 0.1; n=$((n+1)); done; printf 'two\r\n' > h/TWO.TXT; rm h/ONE.TXT; printf 'new text\r\n' > h/SAME.NEW; touch -r h/SAME.TXT h/SAME.NEW; mv h/SAME.NEW h/SAME.TXT; cp -p h/KEEP.TXT stamp; printf 'KEPT' | dd of=h/KEEP.TXT conv=notrunc status=none; touch -r stamp h/KEEP.TXT; printf 'dir /b\r\ntype same.txt\r\ntype keep.txt\r\nfor %%f in (*.txt) do echo %%f\r\nexit\r\n' >&3; exec 3>&-; wait $pid; grep -v '^$' out
C:\>dir /b
KEEP.TXT
ONE.TXT
SAME.TXT
C:\>type same.txt
old text
C:\>type keep.txt
kept
C:\>for %f in (*.txt) do echo %f
C:\>echo KEEP.TXT
KEEP.TXT
C:\>echo ONE.TXT
ONE.TXT
C:\>echo SAME.TXT
SAME.TXT
C:\>echo first done
first done
C:\>dir /b
KEEP.TXT
SAME.TXT
TWO.TXT
C:\>type same.txt
new text
C:\>type keep.txt
KEPT
C:\>for %f in (*.txt) do echo %f
C:\>echo KEEP.TXT
KEEP.TXT
C:\>echo SAME.TXT
SAME.TXT
C:\>echo TWO.TXT
TWO.TXT
C:\>exit
