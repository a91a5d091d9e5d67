; output: INTERLV.COM
; Two searches at once, each in its own DTA, advanced in turn; the state lives in the DTA.
; A copy of a DTA taken mid-search goes on from the same place.
%include "dos.inc"
%include "files.inc"
org 100h
  mov dx, dta1
  mov si, pat1
  call first
  mov dx, dta2
  mov si, pat2
  call first
.again:
  mov dx, dta1
  call next
  mov dx, dta2
  call next
  mov al, [ended]
  cmp al, 3
  jne .again

  ; Copy a DTA mid-search: both copies go on alike.
  mov byte [ended], 0
  mov dx, dta1
  mov si, pat1
  call first
  mov si, dta1
  mov di, dta2
  mov cx, 43
  push ds
  pop es
  rep movsb
  mov dx, dta1
  call next
  mov dx, dta2
  call next
  exit 0

first:
  mov [cur], dx
  mov ah, 1Ah
  int 21h
  mov dx, si
  mov ah, 4Eh
  mov cx, 10h
  int 21h
  jmp show

next:
  mov [cur], dx
  mov ah, 1Ah
  int 21h
  mov ah, 4Fh
  int 21h
show:
  pushf
  push ax
  mov ax, [cur]
  cmp ax, dta1
  jne .two
  print 'search 1: '
  jmp .name
.two:
  print 'search 2: '
.name:
  pop ax
  popf
  jc .end
  mov si, [cur]
  add si, 30
  call print_asciiz
  crlf
  ret
.end:
  print_dec16
  crlf
  mov ax, [cur]
  cmp ax, dta1
  jne .e2
  or byte [ended], 1
  ret
.e2:
  or byte [ended], 2
  ret

  file_helpers
  dos_helpers

pat1: db '*.TXT', 0
pat2: db 'SUB\*.*', 0
cur: dw 0
ended: db 0
dta1: times FIND_RECORD_SIZE db 0
dta2: times FIND_RECORD_SIZE db 0
