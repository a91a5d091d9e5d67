# Devices: CON, NUL, AUX, COM1, PRN, LPT1 and CLOCK$ by name in any (existing) directory and with any extension; IOCTL 4400h/4401h/4406h/4407h/4408h; the device header chain from the list of lists; PRN output to the --printer file, or a critical error (default answer Fail) without one.
$ mkdir -p @TMP@/c/sub && cp @GUEST@/DEVICES.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --drive A= --printer @TMP@/prn.txt --shell 'C:\DEVICES.COM'
open CON: info 80D3 input FF output FF
open NUL: info 8084 input 00 output FF
open nul.txt: info 8084 input 00 output FF
open C:\SUB\NUL.DAT: info 8084 input 00 output FF
open C:\NOSUCH\NUL: err 3
open AUX: info 80C0 input 00 output FF
open COM1: info 80C0 input 00 output FF
open PRN: info A0C0 input 00 output FF
open LPT1.DOC: info A0C0 input 00 output FF
open CLOCK$: info 80C8 input 00 output FF
open SUB\..\Con.: info 80D3 input FF output FF
write 5 to NUL ok 0005
read 5 from NUL ok 0000
written to CON
set CON raw ok
info ok 80F3
set with DH not 0 err 13
write 5 to LPT1 ok 0005
write 2 to handle 4 (PRN) ok 0002
removable, default drive ok 0001
removable, A: ok 0000
removable, Q: err 15
info of handle 99 err 6
IOCTL FFh err 1
chain: NUL CON AUX PRN CLOCK$ COM1 LPT1 (block, 26 units)
$ od -An -c @TMP@/prn.txt
   p   r   i   n   t  \r  \n
$ zorvane --drive C=@TMP@/c --drive A= --shell 'C:\DEVICES.COM' | grep -E 'PRN|LPT1'
open PRN: info A0C0 input 00 output 00
open LPT1.DOC: info A0C0 input 00 output 00
write 5 to LPT1 err 83
write 2 to handle 4 (PRN) err 83
chain: NUL CON AUX PRN CLOCK$ COM1 LPT1 (block, 26 units)
