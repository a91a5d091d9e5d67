; output: REPS.COM
; "REPS n" runs n rounds of three repeated byte-string instructions over 60,000 bytes
; between two segments above the program: REP MOVSB, REPE CMPSB over the equal copy and
; REPNE SCASB for a byte that is not there (180,000 repetitions a round), for measuring
; repeated string instructions. Ends with code 0 when the compare and the scan ran to the
; end.
%include "dos.inc"
LENGTH equ 60000
org 100h
  tail_number
  mov bp, ax
  mov ax, cs
  add ax, 1000h
  mov ds, ax
  add ax, 1000h
  mov es, ax
  cld
  xor di, di                ; the source: bytes 0..FEh over and over, never FFh
  mov cx, LENGTH
  xor al, al
.fill:
  mov [di], al
  inc di
  inc al
  cmp al, 0FFh
  jne .same
  xor al, al
.same:
  loop .fill
.round:
  test bp, bp
  jz .done
  dec bp
  xor si, si
  xor di, di
  mov cx, LENGTH
  rep movsb
  xor si, si
  xor di, di
  mov cx, LENGTH
  repe cmpsb
  jne .wrong
  xor di, di
  mov cx, LENGTH
  mov al, 0FFh
  repne scasb
  je .wrong
  jmp .round
.done:
  mov ax, 4C00h
  int 21h
.wrong:
  mov ax, 4C01h
  int 21h
  dos_helpers
