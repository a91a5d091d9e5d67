# The character after a command name decides whether it is that command: follower rules, quoted and run-together names.
$ zorvane /C cls.
Syntax error

$ zorvane /C ver.
Syntax error

$ zorvane /C 'cls/?'
Clears the screen.

CLS

$ mkdir -p @TMP@/w && touch @TMP@/w/a.txt
$ zorvane --drive C=@TMP@/w /C 'dir/b'
A.TXT

$ zorvane /C 'cd\nosuch'
CHDIR failed: invalid directory or access denied - \nosuch

$ zorvane /C cd..
CHDIR failed: invalid directory or access denied - ..

$ zorvane --drive C=@TMP@/w /C 'dir,w /b'
File not found

$ zorvane /C dirx
Bad command or file name - "DIRX"

$ zorvane /C '"dir"'
Bad command or file name - "dir"

$ zorvane /C 'd"ir"'
Bad command or file name - "dir"

$ zorvane /C 'ECHO,comma'
comma

$ zorvane /C 'rem;anything at all'

$ zorvane /C ' ,;= '
$ zorvane /C '?'
Internal commands available:
ALIAS     BEEP      BREAK     CALL      CD        CHDIR     CDD       CHCP
CLS       COPY      CTTY      DATE      DEL       DIR       DIRS      DOSKEY
ECHO      ERASE     EXIT      FOR       GOTO      HISTORY   IF        LH
LOADHIGH  MEMORY    MD        MKDIR     PATH      PAUSE     PROMPT    PUSHD
POPD      RD        REM       REN       RENAME    RMDIR     SET       SHIFT
TIME      TRUENAME  TYPE      VER       VERIFY    VOL       ?         WHICH

Features available:
  [aliases]
  [command-line history and editing]
  [file name completion]
  [directory stack]
  [last-directory memory (CD -)]
  [installable commands]
  [country settings for dates, times and names]
  [DATE and TIME set the virtual clock]


# A question mark before a command asks for confirmation first; without a catalogue the question cannot be asked, so the command does not run.
$ zorvane /C '? echo not confirmed'
C:\>echo not confirmed (Y/N)?␣

