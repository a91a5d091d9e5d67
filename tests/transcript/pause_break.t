# Ctrl-C at PAUSE shows ^C there and is used up there: the DATE typed next is not cancelled by it, whether the key came while PAUSE waited or was typed ahead.
$ (printf 'pause\r\n'; sleep 1; printf '\003'; sleep 1; printf 'date\r\n01-02-2003\r\ndate\r\n\r\n') | zorvane /K rem

C:\>pause
Press any key to continue . . .^C

C:\>date
~ Current date is [A-Z][a-z]{2} [0-9]{2}-[0-9]{2}-[0-9]{4}
Enter new date (mm-dd-yy): 01-02-2003

C:\>date
Current date is Thu 01-02-2003
Enter new date (mm-dd-yy):␣

C:\>
$ zorvane --console=headless --fast-clock --keys 'pause{Enter}{Ctrl-C} date{Enter}01-02-2003{Enter}date{Enter}{Enter}exit{Enter}' --screen-dump - /K rem

C:\>pause
^C
Press any key to continue . . .

C:\>date
~ Current date is [A-Z][a-z]{2} [0-9]{2}-[0-9]{2}-[0-9]{4}
Enter new date (mm-dd-yy): 01-02-2003

C:\>date
Current date is Thu 01-02-2003
Enter new date (mm-dd-yy):

C:\>exit
