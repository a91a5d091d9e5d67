; output: STARTUP.COM
; Does what the start-up code of old tools does before it prints anything, and prints what
; each probe finds: the DR-DOS version checks (4452h, 4451h), which fail on DOS; the
; Windows (INT 2Fh 1600h) and DESQview (a date of 4445h/5351h) checks; an expanded memory
; manager's name behind the INT 67h vector; and where the BIOS key buffer lies.
%include "dos.inc"
org 100h
  mov ax, 4452h
  stc
  int 21h
  report_result 'INT 21h 4452h: '
  mov ax, 4451h
  stc
  int 21h
  report_result 'INT 21h 4451h: '
  mov ax, 1600h
  int 2Fh
  xor ah, ah
  print 'INT 2Fh 1600h: AL='
  print_hex16
  println ''
  mov ah, 2Bh
  mov cx, 4445h
  mov dx, 5351h
  int 21h
  xor ah, ah
  print 'DESQview check: AL='
  print_hex16
  println ''
  ; An expanded memory manager has the device name EMMXXXX0 at offset 0Ah of its segment.
  mov ax, 3567h
  int 21h
  mov di, 0Ah
  mov si, emm_name
  mov cx, 8
  repe cmpsb
  jne .no_emm
  println 'expanded memory manager present'
  jmp .keys
.no_emm:
  println 'no expanded memory manager'
.keys:
  push ds
  mov ax, 40h
  mov ds, ax
  mov bx, [80h]
  mov cx, [82h]
  pop ds
  print 'key buffer '
  mov ax, bx
  print_hex16
  print '-'
  mov ax, cx
  print_hex16
  println ''
  exit 0

emm_name: db 'EMMXXXX0'

  dos_helpers
