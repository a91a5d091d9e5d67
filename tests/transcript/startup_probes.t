# What the start-up code of old tools probes before it prints anything is answered as on DOS: the DR-DOS checks 4452h and 4451h fail with error 1, no Windows and no DESQview answer, no expanded memory manager's name lies behind INT 67h, and the BIOS data area says where the key buffer lies (0040:0080h and 0082h).
$ zorvane --drive C=@GUEST@ --shell 'C:\STARTUP.COM'
INT 21h 4452h: error 1
INT 21h 4451h: error 1
INT 2Fh 1600h: AL=0000
DESQview check: AL=00FF
no expanded memory manager
key buffer 001E-003E
# With --log-all the log shows every DOS call with its registers and its answer, served or not, and the multiplex calls nothing answered.
$ zorvane --log @TMP@/log --log-all --drive C=@GUEST@ --shell 'C:\STARTUP.COM' >/dev/null && grep -E '4452|AH=2Bh|AH=35h|2Fh|AH=4Ch \(' @TMP@/log
INT 21h AH=44h (IOCTL): AX=4452 BX=0000 CX=0000 DX=0000 SI=0000 DI=0000 DS=0056 ES=0056
INT 21h AH=44h (IOCTL) not served: AX=4452 BX=0000 CX=0000 DX=0000 SI=0000 DI=0000 BP=0000 DS=0056 ES=0056
INT 2Fh AX=1600h: nothing answered, registers unchanged
INT 21h AH=2Bh (set date): AX=2B00 BX=0000 CX=4445 DX=5351 SI=0000 DI=0000 DS=0056 ES=0056
  AH=2Bh -> ok: AX=2BFF BX=0000 CX=4445 DX=5351
INT 21h AH=35h (get interrupt vector): AX=3567 BX=0000 CX=4445 DX=5351 SI=0000 DI=0000 DS=0056 ES=0056
  AH=35h -> ok: AX=3567 BX=0008 CX=4445 DX=5351
INT 21h AH=4Ch (terminate with return code): AX=4C00 BX=001E CX=003E DX=5351 SI=028E DI=000B DS=0056 ES=F000
# Without --log-all the log keeps to the calls the kernel does not serve; --log-all alone has no log to write to.
$ zorvane --log @TMP@/log2 --drive C=@GUEST@ --shell 'C:\STARTUP.COM' >/dev/null && cat @TMP@/log2
INT 21h AH=44h (IOCTL) not served: AX=4452 BX=0000 CX=0000 DX=0000 SI=0000 DI=0000 BP=0000 DS=0056 ES=0056
INT 21h AH=44h (IOCTL) not served: AX=4451 BX=0000 CX=0000 DX=0000 SI=0000 DI=0000 BP=0000 DS=0056 ES=0056
$ zorvane --log-all /C ver
zorvane: --log-all wants --log FILE
? exit 2
