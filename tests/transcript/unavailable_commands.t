# Table commands that are not part of this build say so plainly instead of pretending to succeed.
$ for c in ALIAS CALL CHCP CTTY DATE DIRS DOSKEY FOR GOTO HISTORY IF LH LOADHIGH MEMORY PUSHD POPD SHIFT TIME; do zorvane /C "$c x" | head -1; done
ALIAS is not available in this version of Zorvane yet.
CALL is not available in this version of Zorvane yet.
CHCP is not available in this version of Zorvane yet.
CTTY is not available in this version of Zorvane yet.

DIRS is not available in this version of Zorvane yet.
DOSKEY is not available in this version of Zorvane yet.
FOR is not available in this version of Zorvane yet.
GOTO is not available in this version of Zorvane yet.
HISTORY is not available in this version of Zorvane yet.
IF is not available in this version of Zorvane yet.
LOADHIGH is not available in this version of Zorvane yet.
LOADHIGH is not available in this version of Zorvane yet.
MEMORY is not available in this version of Zorvane yet.
PUSHD is not available in this version of Zorvane yet.
POPD is not available in this version of Zorvane yet.
SHIFT is not available in this version of Zorvane yet.
Invalid time
# A name that is not internal and names no program is reported as not found.
$ zorvane /C hello.com
Bad command or file name - "HELLO.com"

