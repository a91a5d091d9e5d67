# The console follows the code page: B5h is a box-drawing character in 437 and A with acute in 850, after INT 21h 6602h switches.
$ zorvane --drive C=@GUEST@ --shell 'C:\CODEPAGE.COM'
╡Á
