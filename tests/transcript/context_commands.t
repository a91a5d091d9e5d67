# ALIAS, HISTORY, DOSKEY, DIRS, PUSHD and POPD over the context store: define, list, replace and delete aliases, bad alias names, the directory stack and its messages.
$ printf 'alias ll=dir /w\r\nalias  d = dir  \r\nalias\r\nalias LL=dir /p\r\nalias ll=\r\nalias nothere=\r\nalias\r\nexit\r\n' | zorvane /K rem

C:\>alias ll=dir /w

C:\>alias  d = dir␣␣

C:\>alias
LL=dir /w
D=dir

C:\>alias LL=dir /p

C:\>alias ll=

C:\>alias nothere=

C:\>alias
D=dir

C:\>exit

# An alias name must be made of file-name characters; the argument needs a name and an equals sign; ALIAS takes no options.
$ for a in 'a b=c' 'a+b=c' '=dir' 'dir' ' =x' '/x ll=dir'; do zorvane /C "alias $a"; echo "status $?"; done
Invalid alias name - a b
status 1
Invalid alias name - a+b
status 1
Syntax error
status 1
Syntax error
status 1
Syntax error
status 1
Invalid switch - /x
status 1
# The directory stack: PUSHD with and without a directory, DIRS, POPD back, POPD on an empty stack, POPD * clears; a directory that does not exist changes nothing and pushes nothing.
$ mkdir -p @TMP@/one/two && cd @TMP@ && printf 'pushd one\r\npushd two\r\ndirs\r\npushd\r\ndirs\r\npopd\r\npopd\r\npopd\r\npopd\r\npushd nothere\r\ndirs\r\npushd one\r\npushd \\one\\two\r\npopd *\r\ndirs\r\nexit\r\n' | zorvane /K rem

C:\>pushd one

C:\ONE>pushd two

C:\ONE\TWO>dirs
0001=C:\
0002=C:\ONE
2 entries

C:\ONE\TWO>pushd

C:\ONE\TWO>dirs
0001=C:\
0002=C:\ONE
0003=C:\ONE\TWO
3 entries

C:\ONE\TWO>popd

C:\ONE\TWO>popd

C:\ONE>popd

C:\>popd
Directory stack empty

C:\>pushd nothere
PUSHD failed: invalid directory or access denied - nothere

C:\>dirs
Directory stack empty

C:\>pushd one

C:\ONE>pushd \one\two

C:\ONE\TWO>popd *

C:\ONE\TWO>dirs
Directory stack empty

C:\ONE\TWO>exit

# HISTORY with no entries, with a size it does not change, with a number out of range; DOSKEY says what to use instead.
$ printf 'history\r\nhistory 300\r\nhistory 12\r\nhistory x\r\ndoskey /reinstall\r\nexit\r\n' | zorvane /K rem

C:\>history
History is empty

C:\>history 300
HISTORY: To change to size of the history is not implemented, yet

C:\>history 12
Invalid number - 12

C:\>history x
Invalid number - x

C:\>doskey /reinstall
Command-line editing, history and aliases are built into this shell:
DOSKEY is not needed. Use ALIAS and HISTORY to manage them.

C:\>exit

# Aliases have 1024 bytes of their own: the eleventh alias of 100 bytes is refused with its message even though the context segment still has room, and the ten before it stay.
$ (for i in 10 11 12 13 14 15 16 17 18 19 20; do printf 'alias a%s=%s\r\n' $i $(printf 'x%.0s' $(seq 95)); done; printf 'alias\r\n') | zorvane /K rem 2>&1 | grep -o -e '^A[0-9][0-9]=x' -e 'Out of alias space'
Out of alias space
A10=x
A11=x
A12=x
A13=x
A14=x
A15=x
A16=x
A17=x
A18=x
A19=x
