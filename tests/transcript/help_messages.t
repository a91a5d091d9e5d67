# Every name of the internal command table answers /? with its own help message (the ? command's own help is out of reach at the prompt, where a leading question mark asks for confirmation).
$ for c in ALIAS BEEP BREAK CALL CD CHDIR CDD CHCP CLS COPY CTTY DATE DEL DIR DIRS DOSKEY ECHO ERASE EXIT FOR GOTO HISTORY IF LH LOADHIGH MEMORY MD MKDIR PATH PAUSE PROMPT PUSHD POPD RD REM REN RENAME RMDIR SET SHIFT TIME TRUENAME TYPE VER VERIFY VOL WHICH; do zorvane /C "$c /?" | tr -d '\n'; echo " $c"; done
String #184 ALIAS
String #185 BEEP
String #186 BREAK
String #187 CALL
String #188 CD
String #188 CHDIR
String #189 CDD
String #190 CHCP
String #191 CLS
String #193 COPY
String #194 CTTY
String #195 DATE
String #196 DEL
String #197 DIR
String #214 DIRS
String #198 DOSKEY
String #200 ECHO
String #196 ERASE
String #201 EXIT
String #202 FOR
String #203 GOTO
String #204 HISTORY
String #205 IF
String #206 LH
String #206 LOADHIGH
String #229 MEMORY
String #208 MD
String #208 MKDIR
String #209 PATH
String #210 PAUSE
String #211 PROMPT
String #212 PUSHD
String #213 POPD
String #215 RD
String #216 REM
String #217 REN
String #217 RENAME
String #215 RMDIR
String #218 SET
String #219 SHIFT
String #220 TIME
String #221 TRUENAME
String #222 TYPE
String #223 VER
String #224 VERIFY
String #226 VOL
String #228 WHICH
# Lower case names are found too, and /? after other arguments is no help request of the dispatcher.
$ zorvane /C 'ver /?'
String #223

$ zorvane /C 'echo hello /?'
hello /?

