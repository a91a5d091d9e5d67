# Table commands that are not part of this build say so plainly instead of pretending to succeed.
$ for c in CALL CHCP DATE FOR GOTO IF LH LOADHIGH MEMORY SHIFT TIME; do zorvane /C "$c x" 2>&1 | head -1; done
CALL is not available in this version of Zorvane yet.
CHCP is not available in this version of Zorvane yet.

FOR is not available in this version of Zorvane yet.
GOTO is not available in this version of Zorvane yet.
IF is not available in this version of Zorvane yet.
LOADHIGH is not available in this version of Zorvane yet.
LOADHIGH is not available in this version of Zorvane yet.
MEMORY is not available in this version of Zorvane yet.
SHIFT is not available in this version of Zorvane yet.
Invalid time
# A name that is not internal and names no program is reported as not found.
$ zorvane /C hello.com
Bad command or file name - "HELLO.com"

