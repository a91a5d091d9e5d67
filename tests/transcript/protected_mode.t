# A program that takes a DOS extender's steps itself: A20 and an XMS block, its own GDT and IDT, 32-bit protected mode, paging with its tables in the block, INT 30h and INT 21h through its own IDT (not DOS), a #GP and a #PF that its handlers deal with, timer interrupts through IDT vector 08h while it waits with HLT, and DOS calls from real mode between the steps; it ends with the number of round trips as its exit code. Our own engine maps the block at 80000000h; unicorn accesses memory at the linear address whatever the page tables say, so the run on both engines maps the block at its own address (IDENTITY).
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\PMTEST.COM'
XMS global enable A20: AX=0001
XMS block locked at 00110000, page tables at 00110000
protected mode: CR0 PE=0001 PG=0000, CS=0008, 32-bit code: 89ABCDEF
paging on: CR0 PG=0001, CR3=00110000, read back at 80003000: 12345678
XMS move from the block page mapped there: 12345678
INT 30h in protected mode: AX=3030, INT 21h reached the IDT handler: 0001
general protection fault: count 0001, error code 00001230, ES after the skipped load: 0010
page fault: count 0001, CR2=80010000, error code 00000000, read after mapping: 9ABCDEF0
timer in protected mode: ticks through IDT vector 08h: 0003
back in real mode: CR0 PE=0000, round trips 0006
? exit 6
$ zorvane --drive C=@GUEST@ --shell 'C:\PMTEST.COM IDENTITY'
XMS global enable A20: AX=0001
XMS block locked at 00110000, page tables at 00110000
protected mode: CR0 PE=0001 PG=0000, CS=0008, 32-bit code: 89ABCDEF
paging on: CR0 PG=0001, CR3=00110000, read back at 00113000: 12345678
XMS move from the block page mapped there: 12345678
INT 30h in protected mode: AX=3030, INT 21h reached the IDT handler: 0001
general protection fault: count 0001, error code 00001230, ES after the skipped load: 0010
page fault: count 0001, CR2=00120000, error code 00000000, read after mapping: 9ABCDEF0
timer in protected mode: ticks through IDT vector 08h: 0003
back in real mode: CR0 PE=0000, round trips 0006
? exit 6
