# INT 21h 1Bh and 1Ch report a drive's allocation (sectors per cluster, bytes per sector, clusters, the media byte) and AL=FFh for no such drive; 34h points at the InDOS flag, clear while a program runs and set while DOS serves a call (as a critical-error handler sees it, with the critical-error flag before it); 37h reports the switch character.
$ mkdir -p @TMP@/c @TMP@/ro && cp @GUEST@/DOSINFO.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c,size=2M --drive D=@TMP@/ro,ro --shell 'C:\DOSINFO.COM'
sectors/cluster 1, bytes/sector 512, clusters 4096, media F8
sectors/cluster 1, bytes/sector 512, clusters 4096, media F8
drive T: AL FF
InDOS while the program runs 00, critical-error flag 00
InDOS seen from the critical-error handler 01, critical-error flag 01
after the call: InDOS 00, critical-error flag 00
switch character /
$ ls @TMP@/ro
