# COPY on a full disk: the write error, and the destination as it was.
$ mkdir -p @TMP@/c && cd @TMP@/c && head -c 100000 /dev/zero | tr '\0' 'b' > big.bin && yes 'a line of text' | head -c 100000 > big.txt && printf 'keep me\r\n' > old.txt
# A write that fails part way (here the host's file-size limit, as a full disk would) leaves an existing destination as it was and no new file behind, in binary and in text mode, for one file and for joined ones.
$ trap '' XFSZ; ulimit -f 8; zorvane --drive C=@TMP@/c /C 'copy big.bin old.txt'
big.bin => old.txt
Write error on old.txt: the incomplete file has been deleted
? exit 1
$ trap '' XFSZ; ulimit -f 8; zorvane --drive C=@TMP@/c /C 'copy /a big.txt old.txt'
big.txt => old.txt
Write error on old.txt: the incomplete file has been deleted
? exit 1
$ trap '' XFSZ; ulimit -f 8; zorvane --drive C=@TMP@/c /C 'copy old.txt+big.bin old.txt'
big.bin =>> old.txt
Write error on old.txt: the incomplete file has been deleted
? exit 1
$ trap '' XFSZ; ulimit -f 8; zorvane --drive C=@TMP@/c /C 'copy big.bin new.bin'
big.bin => new.bin
Write error on new.bin: the incomplete file has been deleted
? exit 1
$ od -An -c @TMP@/c/old.txt && ls @TMP@/c
   k   e   e   p       m   e  \r  \n
big.bin
big.txt
old.txt
# Within the limit the same copies work.
$ zorvane --drive C=@TMP@/c /C 'copy big.bin new.bin' && cmp @TMP@/c/big.bin @TMP@/c/new.bin && echo same
big.bin => new.bin
same
