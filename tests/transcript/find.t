# Find first/next (4Eh/4Fh): DOS wildcard semantics on the 11-character template ("*" alone only names without an extension), the search-attribute rules for hidden, directory and volume-label entries, "." and ".." only in subdirectories, aliases for host names that are not 8.3 names, hidden host dot-files, read-only from the permissions, errors 18, 2 and 3; searches in several DTAs interleave.
$ mkdir -p @TMP@/c/sub/deeper && cd @TMP@/c && cp @GUEST@/PROBE.COM @GUEST@/INTERLV.COM . && printf 12345 > readme && printf 123 > readme.txt && printf 1 > a.bat && printf 12 > abc.doc && touch .hidden 'Long File Name.html' sub/x.dat sub/y.txt ro.txt && chmod 444 ro.txt && ln -s sub in && touch -d '2020-06-15 13:45:30' abc.doc
$ zorvane --drive C=@TMP@/c,label=files --shell 'C:\PROBE.COM f00 *.*;f00 *;f10 *;f00 *.TXT;f00 A?C.*;f00 ???.*'
f00 *.*:
  A.BAT 20 1
  ABC.DOC 20 2
~   INTERLV.COM 20 \d+
  LONGFI~1.HTM 20 0
~   PROBE.COM 20 \d+
  README 20 5
  README.TXT 20 3
  RO.TXT 21 0
  end 18
f00 *:
  README 20 5
  end 18
f10 *:
  IN 10 0
  README 20 5
  SUB 10 0
  end 18
f00 *.TXT:
  README.TXT 20 3
  RO.TXT 21 0
  end 18
f00 A?C.*:
  ABC.DOC 20 2
  end 18
f00 ???.*:
  A.BAT 20 1
  ABC.DOC 20 2
  RO.TXT 21 0
  end 18
$ zorvane --drive C=@TMP@/c,label=files --shell 'C:\PROBE.COM f02 *.*;f08 *.*;f3F *.*;f16 sub\*.*;f10 sub;f16 SUB\DEEPER\*.*'
f02 *.*:
  HIDDEN~1 22 0
  A.BAT 20 1
  ABC.DOC 20 2
~   INTERLV.COM 20 \d+
  LONGFI~1.HTM 20 0
~   PROBE.COM 20 \d+
  README 20 5
  README.TXT 20 3
  RO.TXT 21 0
  end 18
f08 *.*:
  FILES 08 0
  end 18
f3F *.*:
  FILES 08 0
  HIDDEN~1 22 0
  A.BAT 20 1
  ABC.DOC 20 2
  IN 10 0
~   INTERLV.COM 20 \d+
  LONGFI~1.HTM 20 0
~   PROBE.COM 20 \d+
  README 20 5
  README.TXT 20 3
  RO.TXT 21 0
  SUB 10 0
  end 18
f16 sub\*.*:
  . 10 0
  .. 10 0
  DEEPER 10 0
  X.DAT 20 0
  Y.TXT 20 0
  end 18
f10 sub:
  SUB 10 0
  end 18
f16 SUB\DEEPER\*.*:
  . 10 0
  .. 10 0
  end 18
$ zorvane --drive C=@TMP@/c,label=files --shell 'C:\PROBE.COM f00 nothing.*;f00 nodir\*.*;f00 C:\*\*.*;f08 sub\*.*;f00 LONGFI~1.HTM;o LONGFI~1.HTM;T abc.doc'
f00 nothing.*: err 2
f00 nodir\*.*: err 3
f00 C:\*\*.*: err 3
f08 sub\*.*: err 2
f00 LONGFI~1.HTM:
  LONGFI~1.HTM 20 0
  end 18
o LONGFI~1.HTM: ok []
T abc.doc: ok time 6DAF date 50CF
$ zorvane --drive C=@TMP@/c --shell 'C:\PROBE.COM e LONGFI~1.HTM short.htm;f00 *.HTM;d short.htm;f08 *.*'
e LONGFI~1.HTM short.htm: ok
f00 *.HTM:
  SHORT.HTM 20 0
  end 18
d short.htm: ok
f08 *.*: err 2
$ zorvane --drive C=@TMP@/c --shell 'C:\INTERLV.COM'
search 1: README.TXT
search 2: .
search 1: RO.TXT
search 2: ..
search 1: 18
search 2: DEEPER
search 1: 18
search 2: X.DAT
search 1: 18
search 2: Y.TXT
search 1: 18
search 2: 18
search 1: README.TXT
search 1: RO.TXT
search 2: RO.TXT
# Host names that are not 8.3 names are deleted and renamed by their aliases.
$ zorvane --drive C=@TMP@/c --shell 'C:\PROBE.COM d HIDDEN~1;e README.TXT docs.txt;o DOCS.TXT' && ls -a @TMP@/c | grep -E '^(\.hidden|docs\.txt|readme\.txt)$'
d HIDDEN~1: ok
e README.TXT docs.txt: ok
o DOCS.TXT: ok [123]
docs.txt
