# A COPY that cannot finish leaves the destination as it was and no temporary file beside it: the process ended by SIGTERM or SIGHUP while the copy is under way, or a source that shrank on the host after the copy opened it.
$ for sig in TERM HUP; do rm -rf d && mkdir d && printf 'old\n' >d/DEST.TXT && rm -f in && mkfifo in; zorvane --drive C=d /K rem <in >/dev/null 2>&1 & pid=$!; exec 3>in; printf 'copy /y con dest.txt\r\nnew\r\n' >&3; n=0; while [ "$(ls d | wc -l)" -lt 2 ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done; echo "$sig: $(ls d | wc -l) files while copying"; kill -$sig $pid; wait $pid; echo "ended by signal $(($? - 128))"; exec 3>&-; ls d; cat d/DEST.TXT; done 2>/dev/null
TERM: 2 files while copying
ended by signal 15
DEST.TXT
old
HUP: 2 files while copying
ended by signal 1
DEST.TXT
old
# CON is read first, so the copy has opened A.TXT (60 bytes) and made its new file before A.TXT is cut to 10 bytes.
$ mkdir e && printf 'old\n' >e/DEST.TXT && printf '%060d' 0 >e/A.TXT && mkfifo in2; zorvane --drive C=e /K rem <in2 >out 2>&1 & pid=$!; exec 3>in2; printf 'copy /y con+a.txt /b dest.txt\r\nnew\r\n' >&3; n=0; while [ "$(ls e | wc -l)" -lt 3 ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done; echo "$(ls e | wc -l) files while copying"; truncate -s 10 e/A.TXT; printf '\032\r\nexit\r\n' >&3; exec 3>&-; wait $pid; grep -i -e error -e copied out; ls e; cat e/DEST.TXT
3 files while copying
Read error on a.txt
A.TXT
DEST.TXT
old
# The same copy of a source that keeps its size replaces the destination.
$ mkdir f && printf 'old\n' >f/DEST.TXT && printf '%060d' 0 >f/A.TXT && printf 'copy /y con+a.txt /b dest.txt\r\nnew\r\n\032\r\nexit\r\n' | zorvane --drive C=f /K rem >/dev/null 2>&1; ls f; wc -c <f/DEST.TXT
A.TXT
DEST.TXT
65
# Ten copies finished in a subdirectory, then one under way when SIGTERM comes: each finished copy gave back its mark, so the last one's temporary file still goes with the process.
$ mkdir -p g/sub && printf 'old\n' >g/sub/DEST.TXT && for i in 0 1 2 3 4 5 6 7 8 9; do printf 'x' >g/sub/F$i.TXT; done && mkfifo in3; zorvane --drive C=g /K rem <in3 >/dev/null 2>&1 & pid=$!; exec 3>in3; printf 'for %%f in (0 1 2 3 4 5 6 7 8 9) do copy /y sub\\f%%f.txt sub\\g%%f.txt\r\ncopy /y con sub\\dest.txt\r\nnew\r\n' >&3; n=0; while [ "$(ls g/sub | wc -l)" -lt 22 ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done; echo "$(ls g/sub | wc -l) files while copying"; kill -TERM $pid; wait $pid 2>/dev/null; echo "ended by signal $(($? - 128))"; exec 3>&-; ls g/sub | wc -l; cat g/sub/DEST.TXT
22 files while copying
ended by signal 15
21
old
