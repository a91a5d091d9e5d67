# Find first (4Eh) on a device name finds the device in every directory that exists (attribute 40h, size 0, then no more files) and fails with error 3 where the directory does not; IF EXIST dir\NUL so tests for a directory, with CR LF and with LF line ends.
$ mkdir -p c/sub/deep && touch c/a.txt && cp @GUEST@/PROBE.COM c/
$ zorvane --drive C=@TMP@/c --shell 'C:\PROBE.COM f00 NUL;f00 SUB\NUL;f00 C:\SUB\NUL;f00 SUB\DEEP\NUL;f06 CON;f00 AUX;f00 PRN' && zorvane --drive C=@TMP@/c --shell 'C:\PROBE.COM f00 CLOCK$;f00 NUL.TXT;f00 NONE\NUL;f00 SUB\NONE\NUL;f00 A.TXT\NUL;f00 NUL*'
f00 NUL:
  NUL 40 0
  end 18
f00 SUB\NUL:
  NUL 40 0
  end 18
f00 C:\SUB\NUL:
  NUL 40 0
  end 18
f00 SUB\DEEP\NUL:
  NUL 40 0
  end 18
f06 CON:
  CON 40 0
  end 18
f00 AUX:
  AUX 40 0
  end 18
f00 PRN:
  PRN 40 0
  end 18
f00 CLOCK$:
  CLOCK$ 40 0
  end 18
f00 NUL.TXT:
  NUL 40 0
  end 18
f00 NONE\NUL: err 3
f00 SUB\NONE\NUL: err 3
f00 A.TXT\NUL: err 3
f00 NUL*: err 2
< file c/isdir.bat crlf
| @echo off
| for %%d in (NUL SUB\\NUL C:\\SUB\\NUL SUB\\DEEP\\NUL SUB\\CON NONE\\NUL SUB\\NONE\\NUL A.TXT\\NUL) do if exist %%d echo %%d exists
| if exist sub\\nul echo sub is a directory
| if not exist none\\nul echo none is no directory
| if not exist a.txt\\nul echo a.txt is no directory
$ zorvane --drive C=@TMP@/c /C isdir.bat
NUL exists
SUB\NUL exists
C:\SUB\NUL exists
SUB\DEEP\NUL exists
SUB\CON exists
sub is a directory
none is no directory
a.txt is no directory
< file c/isdir.bat lf
| @echo off
| for %%d in (NUL SUB\\NUL C:\\SUB\\NUL SUB\\DEEP\\NUL SUB\\CON NONE\\NUL SUB\\NONE\\NUL A.TXT\\NUL) do if exist %%d echo %%d exists
| if exist sub\\nul echo sub is a directory
| if not exist none\\nul echo none is no directory
| if not exist a.txt\\nul echo a.txt is no directory
$ zorvane --drive C=@TMP@/c /C isdir.bat
NUL exists
SUB\NUL exists
C:\SUB\NUL exists
SUB\DEEP\NUL exists
SUB\CON exists
sub is a directory
none is no directory
a.txt is no directory
