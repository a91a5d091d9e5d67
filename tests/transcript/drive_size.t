# --drive X=DIR,size=N gives a drive a capacity: free space (INT 21h 36h) is the capacity less what the tree holds in 512-byte units, a write that does not fit writes what fits and returns the short count, the space comes back when the file goes; a capacity over 2 GiB is reported as DOS 5 programs can take it; a size that is not one is refused.
$ mkdir -p @TMP@/c/sub @TMP@/big && head -c 1000 /dev/zero > @TMP@/c/some.txt
$ zorvane --drive C=@TMP@/c,size=100K --drive D=@GUEST@ --shell 'D:\FILL.COM'
sectors/cluster 1, free clusters 197, bytes/sector 512, clusters 200
free bytes 100864, total bytes 102400
create C:\FULL.DAT ok
short write of 2560
write to the full drive ok 0000
written in all 100864
sectors/cluster 1, free clusters 0, bytes/sector 512, clusters 200
free bytes 0, total bytes 102400
delete it ok
sectors/cluster 1, free clusters 197, bytes/sector 512, clusters 200
free bytes 100864, total bytes 102400
$ ls @TMP@/c
some.txt
sub
$ zorvane --drive C=@TMP@/big,size=1440K --drive D=@GUEST@ --shell 'D:\FILL.COM C'
sectors/cluster 1, free clusters 2880, bytes/sector 512, clusters 2880
free bytes 1474560, total bytes 1474560
$ zorvane --drive C=@TMP@/big,size=2M --drive D=@GUEST@ --shell 'D:\FILL.COM C'
sectors/cluster 1, free clusters 4096, bytes/sector 512, clusters 4096
free bytes 2097152, total bytes 2097152
$ zorvane --drive C=@TMP@/big,size=3G --drive D=@GUEST@ --shell 'D:\FILL.COM C'
sectors/cluster 64, free clusters 65534, bytes/sector 512, clusters 65534
free bytes 2147418112, total bytes 2147418112
$ zorvane --drive C=@TMP@/big,size=0 /C ver
zorvane: --drive size wants a size such as 100K, 1440K or 2M (at most 64G), got '0'
? exit 2
$ zorvane --drive C=@TMP@/big,size=12X /C ver
zorvane: --drive size wants a size such as 100K, 1440K or 2M (at most 64G), got '12X'
? exit 2
