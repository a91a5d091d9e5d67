# Drives: current and boot drive, selection, free space (clamped to what the DOS fields hold, none free on a read-only drive), a serial number stable per drive, the label from label= by 6900h and by a volume-label search, a current directory per drive.
$ mkdir -p @TMP@/c/sub/deep @TMP@/d/dir && cp @GUEST@/DRIVES.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c,label=MyLabelNum1 --drive D=@TMP@/d,ro --shell 'C:\DRIVES.COM'
current drive ok 1902
boot drive ok 0003
select D:, drives ok 0E1A
current drive ok 1903
select Q: (none), current drive ok 1903
free space on C: plausible
free clusters on read-only D: ok 0000
free space on Q: ok FFFF
serial of C: ok
serial of C: stable
label and type [MYLABELNUM1FAT16   ]
serial of D: another
label of D: [NO NAME    ]
serial of Q: err 15
volume label [MYLABELN.UM1] attribute 08
find next err 18
chdir C:\SUB\DEEP ok
chdir D:DIR ok
cwd of drive 0: \SUB\DEEP
cwd of drive 3: \SUB\DEEP
cwd of drive 4: \DIR
cwd err 15
chdir .. ok
cwd of drive 0: \SUB
