# The character after a command name decides whether it is that command: follower rules, quoted and run-together names.
$ zorvane /C cls.
Syntax error
? exit 1
$ zorvane /C ver.
Syntax error
? exit 1
$ zorvane /C 'cls/?'
Clears the screen.

CLS
$ mkdir -p @TMP@/w && touch @TMP@/w/a.txt
$ zorvane --drive C=@TMP@/w /C 'dir/b'
A.TXT
$ zorvane /C 'cd\nosuch'
CHDIR failed: invalid directory or access denied - \nosuch
? exit 1
$ zorvane /C cd..
CHDIR failed: invalid directory or access denied - ..
? exit 1
$ zorvane --drive C=@TMP@/w /C 'dir,w /b'
File not found
? exit 1
$ zorvane /C dirx
Bad command or file name - "DIRX"
? exit 127
$ zorvane /C '"dir"'
Bad command or file name - "dir"
? exit 127
$ zorvane /C 'd"ir"'
Bad command or file name - "dir"
? exit 127
$ zorvane /C 'ECHO,comma'
comma
$ zorvane /C 'rem;anything at all'
$ zorvane /C ' ,;= '
# With one (the default), the summary says that the shell swaps to extended memory.
$ zorvane /C '?'
@include include/command_names.txt
  [swapping to extended memory]
  [country settings for dates, times and names]
  [DATE and TIME set the virtual clock]
  [DOS utilities on the system drive Z:\ (HELP lists them)]


# Without an XMS driver programs run without swapping, and the summary has no swap line.
$ zorvane --xms 0 /C '?'
@include include/command_names.txt
  [country settings for dates, times and names]
  [DATE and TIME set the virtual clock]
  [DOS utilities on the system drive Z:\ (HELP lists them)]


# A question mark before a command asks for confirmation first; without a catalogue the question cannot be asked, so the command does not run.
$ zorvane /C '? echo not confirmed'
C:\>echo not confirmed (Y/N)?␣
