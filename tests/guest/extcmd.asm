; output: EXTCMD.COM
; An installable command extension: hooks INT 2Fh, claims the command HELLO through
; AE00h and runs it at AE01h, then starts Z:\COMMAND.COM with this program's tail.
%include "dos.inc"
org 100h
  mov sp, stack_top
  mov bx, (stack_top - $$ + 100h + 15) / 16
  mov ah, 4Ah
  int 21h
  mov ax, 352Fh
  int 21h
  mov [old2f], bx
  mov [old2f + 2], es
  mov dx, multiplex
  mov ax, 252Fh
  int 21h

  mov word [block + 2], 80h
  mov [block + 4], cs
  mov word [block + 6], 5Ch
  mov [block + 8], cs
  mov word [block + 10], 6Ch
  mov [block + 12], cs
  push cs
  pop es
  mov dx, shell_path
  mov bx, block
  mov ax, 4B00h
  int 21h

  push ds
  lds dx, [old2f]
  mov ax, 252Fh
  int 21h
  pop ds
  println 'extension removed'
  exit 0

; INT 2Fh: DS:SI = name length byte and the blank-padded name.
multiplex:
  cmp ax, 0AE00h
  je .check
  cmp ax, 0AE01h
  je .run
  jmp far [cs:old2f]
.check:
  cmp byte [si], 5
  jne .chain
  cmp word [si + 1], 'HE'
  jne .chain
  cmp word [si + 3], 'LL'
  jne .chain
  cmp byte [si + 5], 'O'
  jne .chain
  mov al, 0FFh
  iret
.chain:
  jmp far [cs:old2f]
.run:
  push ds
  push dx
  push ax
  push cs
  pop ds
  mov dx, ran_text
  mov ah, 09h
  int 21h
  pop ax
  pop dx
  pop ds
  mov byte [si], 0
  iret

ran_text: db 'HELLO run by the extension', 13, 10, '$'
shell_path: db 'Z:\COMMAND.COM', 0
old2f: dd 0
block: dw 0, 0, 0, 0, 0, 0, 0

align 16
  times 512 db 0
stack_top:
