# One fault at a time in 32-bit protected mode with paging, and what the program's handler sees: segment loads that fail their checks (a selector beyond the GDT in ES and, popped, in FS, a segment not present, SS loaded with a read-only segment, RPL 3 on a ring-0 segment, a selector in an LDT when there is none) raise #GP or #NP with the selector as the error code; a page not present raises #PF with the write bit for stores and ALU writes and without it for loads and compares, and with the protection bit for a write to a read-only page when CR0.WP is set (none when it is clear); a gate not present and a vector beyond the IDT's limit raise #NP and #GP with the vector's error code; #DE and #UD push none.
$ for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do zorvane --drive C=@GUEST@ --shell "C:\PMFAULT.COM $n"; done
case 1: vector 000D, error code 00001230
case 2: vector 000B, error code 00000030
case 3: vector 000D, error code 00000038
case 4: vector 000D, error code 00000FF8
case 5: vector 000D, error code 00000028
case 6: vector 000D, error code 0000001C
case 7: vector 000E, error code 00000002, CR2 at the victim page + 0010
case 8: vector 000E, error code 00000000, CR2 at the victim page + 0020
case 9: vector 000E, error code 00000002, CR2 at the victim page + 0030
case 10: vector 000E, error code 00000000, CR2 at the victim page + 0040
case 11: vector 000E, error code 00000002, CR2 at the victim page + 0050
case 12: vector 000E, error code 00000000, CR2 at the victim page + 0060
case 13: vector 000E, error code 00000003, CR2 at the victim page + 0070
case 14: no fault
case 15: no fault
case 16: vector 000B, error code 00000182
case 17: vector 000D, error code 00000282
case 18: vector 0000, no error code
case 19: vector 0006, no error code
$ zorvane --drive C=@GUEST@ --shell 'C:\PMFAULT.COM 20'
usage: PMFAULT 1-19
? exit 1
