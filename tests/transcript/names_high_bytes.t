# File names with bytes 80h-FFh: what a program creates it can open, create again, find and delete under the same name; on the host such a name is the UTF-8 of its code-page glyphs, and a host file named in UTF-8 opens under its code-page bytes.
$ mkdir -p @TMP@/c && cp @GUEST@/HIGHNAME.COM @TMP@/c/ && printf coffee > @TMP@/c/café.txt
$ zorvane --drive C=@TMP@/c --shell 'C:\HIGHNAME.COM'
create: ok
open again: ok
read 3 bytes
create again: ok
create new: error 80
find: ok
found éTß.TXT
delete: ok
open after delete: error 2
create the second: ok
rename it: ok
make a folder: ok
go into it: ok
remove it: ok
open the host-named file: ok
it holds coffee
$ ls @TMP@/c | LC_ALL=C sort
HIGHNAME.COM
café.txt
Äx.dat
