; output: EXECLOOP.COM
; "EXECLOOP n" EXECs TINY.COM n times; each run is one EXEC-and-exit round trip.
%include "dos.inc"
org 100h
  mov sp, 1000h
  mov bx, 100h
  mov ah, 4Ah
  int 21h
  tail_number
  mov [count], ax
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
.again:
  cmp word [count], 0
  je .done
  dec word [count]
  mov dx, path
  mov bx, block
  mov ax, 4B00h
  int 21h
  jnc .again
  mov ax, 4C01h
  int 21h
.done:
  mov ax, 4C00h
  int 21h
  dos_helpers
count dw 0
path db 'TINY.COM', 0
block:
  dw 0
  dw tail, 0
  dw fcb, 0
  dw fcb, 0
tail db 0, 0Dh
fcb: db 0, '           ', 0, 0, 0, 0
