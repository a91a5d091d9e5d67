# MOVE moves files into a directory (on one drive a rename, to another drive a complete copy before the original goes), asks before replacing a file unless /Y, and renames a directory.
< file a/x.txt
| one
< file a/y.txt
| two
< file b/y.txt
| old
< file olddir/z.txt
| z
$ zorvane /C 'z:\move a\x.txt b' && ls a b
C:\A\X.TXT => C:\B\X.TXT [ok]
a:
y.txt

b:
x.txt
y.txt
$ printf 'n' | zorvane /C 'z:\move a\y.txt b' && tr -d '\r' < b/y.txt
Overwrite C:\B\Y.TXT (Yes/No/All)?N
old
$ zorvane /C 'z:\move /y a\y.txt b' && tr -d '\r' < b/y.txt && ls a
C:\A\Y.TXT => C:\B\Y.TXT [ok]
two
$ zorvane /C 'z:\move olddir newdir' && ls newdir
C:\OLDDIR => C:\NEWDIR [ok]
z.txt
$ mkdir d2 && zorvane --drive D=d2 /C 'z:\move b\x.txt,b\y.txt d:\' && ls b d2
C:\B\X.TXT => D:\X.TXT [ok]
C:\B\Y.TXT => D:\Y.TXT [ok]
b:

d2:
x.txt
y.txt
# To a full drive the copy fails: the original stays, and nothing is left on the drive.
$ mkdir full && head -c 50000 /dev/zero > big.dat && zorvane --drive D=full,size=32K /C 'z:\move big.dat d:\' 2>&1; echo "exit $?"; ls full; wc -c < big.dat
C:\BIG.DAT => D:\BIG.DAT [Insufficient disk space for D:\BIG.DAT]
exit 1
50000
$ for a in 'gone.txt b' 'd2\x.txt' '/q a b' 'd2\*.txt d2\one.txt'; do zorvane --drive D=d2 /C "z:\\move $a" 2>&1 >/dev/null; echo "exit $?"; done
File not found - gone.txt
exit 1
Required parameter missing
exit 1
Invalid switch - /q
exit 1
Cannot move multiple files to a single file
exit 1
