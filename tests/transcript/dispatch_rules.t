# The character after a command name decides whether it is that command: follower rules, quoted and run-together names.
$ zorvane /C cls.
String #31

$ zorvane /C ver.
String #31

$ zorvane /C 'cls/?'
String #191

$ zorvane /C 'dir/w'
DIR is not available in this version of Zorvane yet.

$ zorvane /C 'cd\'
CD is not available in this version of Zorvane yet.

$ zorvane /C cd..
CD is not available in this version of Zorvane yet.

$ zorvane /C dir,w
DIR is not available in this version of Zorvane yet.

$ zorvane /C dirx
String #16

$ zorvane /C '"dir"'
String #16

$ zorvane /C 'd"ir"'
String #16

$ zorvane /C 'ECHO,comma'
comma

$ zorvane /C 'rem;anything at all'

$ zorvane /C ' ,;= '
$ zorvane /C '?'
String #146
ALIAS     BEEP      BREAK     CALL      CD        CHDIR     CDD       CHCP
CLS       COPY      CTTY      DATE      DEL       DIR       DIRS      DOSKEY
ECHO      ERASE     EXIT      FOR       GOTO      HISTORY   IF        LH
LOADHIGH  MEMORY    MD        MKDIR     PATH      PAUSE     PROMPT    PUSHD
POPD      RD        REM       REN       RENAME    RMDIR     SET       SHIFT
TIME      TRUENAME  TYPE      VER       VERIFY    VOL       ?         WHICH
String #147
String #148
String #149
String #150
String #151
String #154
String #156
String #158
String #159
String #160

# A question mark before a command asks for confirmation first; without a catalogue the question cannot be asked, so the command does not run.
$ zorvane /C '? echo not confirmed'
String #17
>echo not confirmed
