# TREE draws the directories below a path (with /F their files, with /A in ASCII, else in the code page's line-drawing characters); DELTREE deletes a tree after asking (Y or N; /Y asks nothing), read-only files included, and never a root.
< file t/a.txt
| a
< file t/sub/b.txt
| b
< file t/sub/deep/c.txt
| c
$ mkdir t/other && chmod a-w t/sub/b.txt
$ zorvane /C 'z:\tree t /a'
Directory PATH listing
~ ^Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}$
C:\T
+---OTHER
\---SUB
    \---DEEP
$ zorvane /C 'z:\tree t /f /a' | sed 's/ *$//'
Directory PATH listing
~ ^Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}$
C:\T
|   A.TXT
|
+---OTHER
\---SUB
    |   B.TXT
    |
    \---DEEP
            C.TXT

$ zorvane /C 'z:\tree t' | sed -n 4,6p
├───OTHER
└───SUB
    └───DEEP
$ zorvane /C 'z:\tree t\other' | tail -1
No subdirectories exist
$ for a in 'gone' 't /x' 't u'; do zorvane /C "z:\\tree $a" 2>&1 >/dev/null; echo "exit $?"; done
Invalid path - gone
exit 1
Invalid switch - /x
exit 1
Too many parameters - u
exit 1
$ printf 'n' | zorvane /C 'z:\deltree t\sub' && ls t
Delete directory "t\SUB" and all its subdirectories? [yn] n
a.txt
other
sub
$ printf 'y' | zorvane /C 'z:\deltree t\sub' && ls t
Delete directory "t\SUB" and all its subdirectories? [yn] y
Deleting t\SUB...
a.txt
other
$ zorvane /C 'z:\deltree /y t\*.*' && ls -A t
Deleting t\A.TXT...
Deleting t\OTHER...
# The input ends at the question: nothing is deleted, exit 2.
$ mkdir keep && zorvane /C 'z:\deltree keep' < /dev/null; echo "exit $?"; ls -d keep
Delete directory "KEEP" and all its subdirectories? [yn]␣
exit 2
keep
$ for a in '/y c:\' '/q keep' ''; do zorvane /C "z:\\deltree $a" 2>&1 >/dev/null; echo "exit $?"; done
DELTREE: the root directory cannot be deleted - c:\
exit 1
Invalid switch - /q
exit 1
Required parameter missing
exit 1
