# Table commands that are not part of this build say so plainly instead of pretending to succeed.
$ for c in CD CHDIR CDD CHCP COPY DATE DEL DIR ERASE LH LOADHIGH MEMORY MD MKDIR RD REN RENAME RMDIR TIME TRUENAME TYPE VOL WHICH; do zorvane /C "$c x" 2>&1 | head -1; done
CD is not available in this version of Zorvane yet.
CD is not available in this version of Zorvane yet.
CDD is not available in this version of Zorvane yet.
CHCP is not available in this version of Zorvane yet.
COPY is not available in this version of Zorvane yet.

DEL is not available in this version of Zorvane yet.
DIR is not available in this version of Zorvane yet.
DEL is not available in this version of Zorvane yet.
LOADHIGH is not available in this version of Zorvane yet.
LOADHIGH is not available in this version of Zorvane yet.
MEMORY is not available in this version of Zorvane yet.
MD is not available in this version of Zorvane yet.
MD is not available in this version of Zorvane yet.
RD is not available in this version of Zorvane yet.
REN is not available in this version of Zorvane yet.
REN is not available in this version of Zorvane yet.
RD is not available in this version of Zorvane yet.
Invalid time
TRUENAME is not available in this version of Zorvane yet.
TYPE is not available in this version of Zorvane yet.
VOL is not available in this version of Zorvane yet.
WHICH is not available in this version of Zorvane yet.
# A name that is not internal and names no program is reported as not found.
$ zorvane /C hello.com
Bad command or file name - "HELLO.com"

