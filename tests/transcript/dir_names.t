# A DIR name without a dot stands for the name with any extension ("dir win*" lists win*.*); a name with a dot, DIR alone, a directory name and /S keep their meaning.
$ mkdir -p c/p c/sub && cd c && for i in 1 2 20 29; do touch p/f$i.txt; done && touch readme readme.txt readmex.doc f29.log sub/readme.1st
$ zorvane --drive C=@TMP@/c /C 'dir /b p\f29*'
F29.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /b p\f2*'
F2.TXT
F20.TXT
F29.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /b readme'
README
README.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /b readme.'
README
$ zorvane --drive C=@TMP@/c /C 'dir /b p'
F1.TXT
F2.TXT
F20.TXT
F29.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /b /s readme'
C:\README
C:\README.TXT
C:\SUB\README.1ST
$ zorvane --drive C=@TMP@/c /C 'dir f29*'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

~ ^F29      LOG +0  \d\d-\d\d-\d\d +\d+:\d\d[ap]$
         1 file(s)              0 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/c /C 'dir nosuch'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
File not found
? exit 1
