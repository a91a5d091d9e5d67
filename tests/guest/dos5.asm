; output: DOS5.COM
; Calls DOS 5 functions that programs use and prints what each answers: the DBCS lead-byte
; table (6300h) and the Korean input mode (6301h), the null functions, and a child PSP made
; with 55h, whose fields it reads back.
%include "dos.inc"
org 100h
  keep_4k
  mov ax, 6300h
  push ds
  int 21h
  pushf
  mov bx, [si]
  pop cx
  pop ds
  push cx
  popf
  report_result 'DBCS table: '
  print 'AL='
  xor ah, ah
  print_hex16
  print ', first range '
  mov ax, bx
  print_hex16
  println ''
  mov ax, 6301h
  int 21h
  xor ah, ah
  print 'Korean input mode: AL='
  print_hex16
  println ''

  mov si, nulls
.null:
  lodsb
  or al, al
  jz .nulls_done
  mov ah, al
  mov al, 55h
  stc
  int 21h
  pushf
  print 'function '
  push ax
  mov al, [si - 1]
  xor ah, ah
  print_hex16
  pop ax
  print ': AL='
  xor ah, ah
  print_hex16
  popf
  jc .carry
  println ', no carry'
  jmp .null
.carry:
  println ', carry'
  jmp .null
.nulls_done:

  mov ah, 48h
  mov bx, 10h
  int 21h
  jc .no_memory
  mov [child], ax
  mov dx, ax
  mov si, 1234h
  mov ah, 55h
  int 21h
  report_result 'child PSP: '
  mov ah, 62h
  int 21h
  mov ax, 5000h
  mov [current], bx
  mov bx, cs
  int 21h
  mov ax, [current]
  cmp ax, [child]
  jne .not_current
  println 'current PSP is the child'
.not_current:
  mov es, [child]
  print 'INT 20h '
  mov ax, [es:0]
  print_hex16
  print ', memory top '
  mov ax, [es:PSP_MEMORY_TOP]
  print_hex16
  print ', parent is us '
  mov ax, [es:PSP_PARENT]
  mov bx, cs
  cmp ax, bx
  mov al, 'n'
  jne .parent_shown
  mov al, 'y'
.parent_shown:
  mov dl, al
  mov ah, 02h
  int 21h
  print ', handles as ours '
  push ds
  push es
  pop ds
  mov si, PSP_HANDLES
  push cs
  pop es
  mov di, PSP_HANDLES
  mov cx, 5
  repe cmpsb
  push ds
  pop es
  pop ds
  mov dl, 'n'
  jne .handles_shown
  mov dl, 'y'
.handles_shown:
  mov ah, 02h
  int 21h
  println ''
  ; Close the child's handles before its block goes (they share our open files).
  mov ah, 50h
  mov bx, es
  int 21h
  mov bx, 0
.close:
  mov ah, 3Eh
  int 21h
  inc bx
  cmp bx, 5
  jb .close
  mov ah, 50h
  mov bx, cs
  int 21h
  mov ah, 49h
  int 21h
  exit 0
.no_memory:
  println 'no memory'
  exit 1

nulls: db 18h, 1Dh, 1Eh, 20h, 61h, 6Bh, 0
child: dw 0
current: dw 0

  dos_helpers
