# ATTRIB shows the attributes the kernel keeps and sets or clears read-only (which maps to the host's write permission), for a file, a pattern, a directory or with /S the tree below.
< file a.txt
| one
< file sub/b.txt
| two
$ zorvane /C 'z:\attrib +r a.txt' && zorvane /C 'z:\attrib /s' && stat -c %A a.txt
A    R     C:\A.TXT
A          C:\SUB\B.TXT
-r--r--r--
$ zorvane /C 'z:\attrib -r *.txt' && zorvane /C 'z:\attrib' && stat -c %A a.txt
A          C:\A.TXT
-rw-r--r--
$ zorvane /C 'z:\attrib +r sub' && zorvane /C 'z:\attrib sub\b.txt' && stat -c %A sub/b.txt
A    R     C:\SUB\B.TXT
-r--r--r--
$ for a in 'gone.txt' '+x a.txt' '/q' 'a.txt b.txt'; do zorvane /C "z:\\attrib $a" 2>&1 >/dev/null; echo "exit $?"; done
File not found - gone.txt
exit 1
Invalid parameter - +x
exit 1
Invalid switch - /q
exit 1
Too many parameters - b.txt
exit 1
