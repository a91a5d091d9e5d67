# No DOS path, however spelled, reaches a host file outside the drive: ".." runs, "\..\..", device names, long components, symlinks inside the drive that point out; a read-only drive never changes.
$ mkdir -p @TMP@/d/sub @TMP@/outside/deeper && printf secret > @TMP@/outside/secret.txt && printf inside > @TMP@/d/inside.txt && printf x > @TMP@/d/sub/x.dat
$ ln -s ../outside @TMP@/d/out && ln -s @TMP@/outside @TMP@/d/absout && ln -s ../outside/secret.txt @TMP@/d/sec.txt && ln -s sub @TMP@/d/in && cp @GUEST@/PROBE.COM @TMP@/d/
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM o ..\outside\secret.txt;o \..\outside\secret.txt;o C:..\outside\secret.txt;o sub\..\..\outside\secret.txt'
o ..\outside\secret.txt: err 3
o \..\outside\secret.txt: err 3
o C:..\outside\secret.txt: err 3
o sub\..\..\outside\secret.txt: err 3
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM o /../outside/secret.txt;o .../outside/secret.txt;o ....\secret.txt;o out\secret.txt'
o /../outside/secret.txt: err 3
o .../outside/secret.txt: err 3
o ....\secret.txt: err 3
o out\secret.txt: err 3
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM o absout\secret.txt;o sec.txt;o CON\..\..\outside\secret.txt;o in\..\..\outside\secret.txt'
o absout\secret.txt: err 3
o sec.txt: err 2
o CON\..\..\outside\secret.txt: err 3
o in\..\..\outside\secret.txt: err 3
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM o verylongcomponentname\..\..\outside\secret.txt;o C:\OUTSIDE\SECRET.TXT'
o verylongcomponentname\..\..\outside\secret.txt: err 3
o C:\OUTSIDE\SECRET.TXT: err 3
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM o in\x.dat;o inside.txt;o sub\..\inside.txt;f16 *.*'
o in\x.dat: ok [x]
o inside.txt: ok [inside]
o sub\..\inside.txt: ok [inside]
f16 *.*:
  IN 10 0
  INSIDE.TXT 20 6
~   PROBE.COM 20 \d+
  SUB 10 0
  end 18
# Changes aimed outside fail too.
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM c ..\evil.txt;c out\evil.txt;c sec.txt;m ..\evil;m absout\evil;d sec.txt;d ..\outside\secret.txt'
c ..\evil.txt: err 3
c out\evil.txt: err 3
c sec.txt: err 5
m ..\evil: err 3
m absout\evil: err 3
d sec.txt: err 2
d ..\outside\secret.txt: err 3
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM e inside.txt ..\moved.txt;e inside.txt out\moved.txt;A01 sec.txt;k ..;k out;k absout'
e inside.txt ..\moved.txt: err 3
e inside.txt out\moved.txt: err 3
A01 sec.txt: err 2
k ..: err 3
k out: err 3
k absout: err 3
$ cd @TMP@/outside && find . | sort && cat secret.txt && echo
.
./deeper
./secret.txt
secret
