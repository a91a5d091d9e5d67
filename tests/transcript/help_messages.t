# Every name of the internal command table answers /? with its own help message (the ? command's own help is out of reach at the prompt, where a leading question mark asks for confirmation).
$ for c in ALIAS BEEP BREAK CALL CD CHDIR CDD CHCP CLS COPY CTTY DATE DEL DIR DIRS DOSKEY ECHO ERASE EXIT FOR GOTO HISTORY IF LH LOADHIGH MEMORY MD MKDIR PATH PAUSE PROMPT PUSHD POPD RD REM REN RENAME RMDIR SET SHIFT TIME TRUENAME TYPE VER VERIFY VOL WHICH; do zorvane /C "$c /?" | tr -d '\n'; echo " $c"; done
Displays, sets, or removes aliases.ALIAS [variable[=][string]]  variable  Specifies the alias name.  string    Specifies a series of characters to assign to the alias.Type ALIAS without parameters to display the current aliases. ALIAS
Beeps the PC speaker.BEEP BEEP
Sets or clears extended CTRL+C checking.BREAK [ON | OFF]Type BREAK without a parameter to display the current BREAK setting. BREAK
Calls one batch program from another.CALL [/S | /N] [/Y] [drive:][path]filename [batch-parameters]  batch-parameters  Specifies any command-line information required by                    the batch program.  /S                Swaps the shell out while the program runs.  /N                Does not swap the shell out.  /Y                Traces the called batch program. CALL
Displays the name of or changes the current directory.CHDIR [drive:][path]CHDIR[..]CD [drive:][path]CD[..]CD -  ..   Specifies that you want to change to the parent directory.  -    Changes back to the previous directory.Type CD drive: to display the current directory in the specified drive.Type CD without parameters to display the current drive and directory. CD
Displays the name of or changes the current directory.CHDIR [drive:][path]CHDIR[..]CD [drive:][path]CD[..]CD -  ..   Specifies that you want to change to the parent directory.  -    Changes back to the previous directory.Type CD drive: to display the current directory in the specified drive.Type CD without parameters to display the current drive and directory. CHDIR
Displays the name of or changes the current drive and directory.CDD [drive:][path]CDD[..]  ..   Specifies that you want to change to the parent directory. CDD
Displays or sets the active code page number.CHCP [nnn]  nnn   Specifies a code page number.Type CHCP without a parameter to display the active code page number. CHCP
Clears the screen.CLS CLS
Copies one or more files to another location.COPY [/A | /B] source [/A | /B] [+ source [/A | /B] [+ ...]] [destination  [/A | /B]] [/V] [/Y | /-Y]  source       Specifies the file or files to be copied.  /A           Indicates an ASCII text file.  /B           Indicates a binary file.  destination  Specifies the directory and/or filename for the new file(s).  /V           Verifies that new files are written correctly.  /Y           Suppresses prompting to confirm overwriting a file.  /-Y          Prompts to confirm overwriting an existing file.The switch /Y may be preset in the COPYCMD environment variable.To append files, specify a single file for destination, but multiple filesfor source (using wildcards or file1+file2+file3 format). COPY
Changes the terminal device used to control the system.CTTY device  device   The terminal device to use, such as COM1. CTTY
Displays or sets the date.DATE [/D] [date]  /D   Displays the date without asking for a new one (also /T).Type DATE without parameters to display the current date setting anda prompt for a new one. Press ENTER to keep the same date. DATE
Deletes one or more files.DEL [drive:][path]filename [/P] [/V]ERASE [drive:][path]filename [/P] [/V]  [drive:][path]filename  Specifies the file(s) to delete. Specify multiple                          files by using wildcards.  /P   Prompts for confirmation before deleting each file.  /V   Displays the name of each file as it is deleted. DEL
Displays a list of files and subdirectories in a directory.DIR [drive:][path][filename] [/P] [/W] [/A[[:]attributes]] [/O[[:]sortorder]]    [/S] [/B] [/L] [/Y]  [drive:][path][filename]  Specifies drive, directory, and/or files to list.  /P   Pauses after each screenful of information.  /W   Uses wide list format.  /A   Displays files with specified attributes.  attributes   D  Directories   R  Read-only files   H  Hidden files               S  System files  A  Files ready to archive               -  Prefix meaning "not"  /O   Lists by files in sorted order.  sortorder    N  By name (alphabetic)   S  By size (smallest first)               E  By extension           D  By date and time (earliest first)               G  Group directories first  -  Prefix to reverse order  /S   Displays files in specified directory and all subdirectories.  /B   Uses bare format (no heading information or summary).  /L   Uses lowercase.  /Y   Displays the year with four digits.Switches may be preset in the DIRCMD environment variable. DIR
Displays the directory stack.DIRS DIRS
Edits command lines, recalls commands and creates macros.DOSKEYThe line editor is built into this shell; DOSKEY only says so. DOSKEY
Displays messages, or turns command echoing on or off.  ECHO [ON | OFF]  ECHO [message]Type ECHO without parameters to display the current echo setting. ECHO
Deletes one or more files.DEL [drive:][path]filename [/P] [/V]ERASE [drive:][path]filename [/P] [/V]  [drive:][path]filename  Specifies the file(s) to delete. Specify multiple                          files by using wildcards.  /P   Prompts for confirmation before deleting each file.  /V   Displays the name of each file as it is deleted. ERASE
Quits the command interpreter or the current batch script.EXIT EXIT
Runs a specified command for each file in a set of files.FOR %variable IN (set) DO command [command-parameters]  %variable  Specifies a replaceable parameter.  (set)       Specifies a set of one or more files. Wildcards may be used.  command     Specifies the command to carry out for each file.Use %%variable instead of %variable in batch programs. FOR
Directs the command interpreter to a labelled line in a batch program.GOTO label  label   Specifies a text string used in the batch program as a label.You type a label on a line by itself, beginning with a colon. GOTO
Displays the history of command lines.HISTORY [size]  size   Sets the size of the history buffer in bytes. HISTORY
Performs conditional processing in batch programs.IF [NOT] ERRORLEVEL number commandIF [NOT] string1==string2 commandIF [NOT] EXIST filename command  NOT               Carries out the command only if the condition is false.  ERRORLEVEL number Specifies a true condition if the last program run                    returned an exit code equal to or greater than the number.  string1==string2  Specifies a true condition if the strings match.  EXIST filename    Specifies a true condition if the filename exists.  command           Specifies the command to carry out if the condition is met. IF
Loads a program into the upper memory area.LOADHIGH [/L:region1[,minsize1][;region2[,minsize2]...] [/S]]         [drive:][path]filename [parameters]LH ...  /L:region1[,minsize1][;region2[,minsize2]]...            Specifies the region(s) of memory into which to load the program.  /S        Shrinks a UMB to its minimum size while the program loads. LH
Loads a program into the upper memory area.LOADHIGH [/L:region1[,minsize1][;region2[,minsize2]...] [/S]]         [drive:][path]filename [parameters]LH ...  /L:region1[,minsize1][;region2[,minsize2]]...            Specifies the region(s) of memory into which to load the program.  /S        Shrinks a UMB to its minimum size while the program loads. LOADHIGH
Displays the shell's use of memory.MEMORY MEMORY
Creates a directory.MKDIR [drive:]pathMD [drive:]path MD
Creates a directory.MKDIR [drive:]pathMD [drive:]path MKDIR
Displays or sets a search path for executable files.PATH [[drive:]path[;...]]PATH ;Type PATH ; to clear all search-path settings and direct the commandinterpreter to search only in the current directory.Type PATH without parameters to display the current path. PATH
Suspends processing of a batch program and displays the message:"Press any key to continue . . ."PAUSE [message] PAUSE
Changes the command prompt.PROMPT [text]  text    Specifies a new command prompt.Prompt can be made up of normal characters and the following special codes:  $Q   = (equal sign)            $$   $ (dollar sign)  $T   Current time              $D   Current date  $P   Current drive and path    $V   DOS version number  $N   Current drive             $G   > (greater-than sign)  $L   < (less-than sign)        $B   | (pipe)  $H   Backspace                 $E   Escape code (ASCII code 27)  $_   Carriage return and linefeedType PROMPT without parameters to reset the prompt to the default setting. PROMPT
Saves the current directory and changes to another one.PUSHD [[drive:]path] PUSHD
Changes to the directory saved by PUSHD.POPD [*]  *   Clears the directory stack. POPD
Removes (deletes) a directory.RMDIR [drive:]pathRD [drive:]path RD
Records comments (remarks) in a batch file.REM [comment] REM
Renames a file or files.RENAME [drive:][path]filename1 filename2REN [drive:][path]filename1 filename2Note that you cannot specify a new drive or path for your destination file. REN
Renames a file or files.RENAME [drive:][path]filename1 filename2REN [drive:][path]filename1 filename2Note that you cannot specify a new drive or path for your destination file. RENAME
Removes (deletes) a directory.RMDIR [drive:]pathRD [drive:]path RMDIR
Displays, sets, or removes environment variables.SET [/C] [/P] [variable=[string]]  variable  Specifies the environment-variable name.  string    Specifies a series of characters to assign to the variable.  /C        Keeps the case of the variable name.  /P        Asks for the value.Type SET without parameters to display the current environment variables. SET
Changes the position of replaceable parameters in a batch file.SHIFT [DOWN] SHIFT
Displays or sets the system time.TIME [/T] [time]  /T   Displays the time without asking for a new one (also /D).Type TIME with no parameters to display the current time setting and a promptfor a new one. Press ENTER to keep the same time. TIME
Displays the full, true name of a file or directory.TRUENAME [[drive:][path][filename]] TRUENAME
Displays the contents of a text file or files.TYPE [drive:][path]filename TYPE
Displays the version of the command interpreter.VER [/R] [/W] [/D] [/C]  /R   Shows the DOS version and revision.  /W   Shows the warranty.  /D   Shows information about the developers.  /C   Shows the terms of copying. VER
Tells DOS whether to verify that your files are written correctly to a disk.VERIFY [ON | OFF]Type VERIFY without a parameter to display the current VERIFY setting. VERIFY
Displays the disk volume label and serial number, if they exist.VOL [drive:] VOL
Shows where a command or program would be found.WHICH command... WHICH
# Lower case names are found too, and /? after other arguments is no help request of the dispatcher.
$ zorvane /C 'ver /?'
Displays the version of the command interpreter.

VER [/R] [/W] [/D] [/C]

  /R   Shows the DOS version and revision.
  /W   Shows the warranty.
  /D   Shows information about the developers.
  /C   Shows the terms of copying.
$ zorvane /C 'echo hello /?'
hello /?
