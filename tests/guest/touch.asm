; output: TOUCH.COM
; Opens the file named in its command tail, writes three bytes to it and closes it, with
; no critical-error handler of its own, so that the one it inherited answers; it prints
; each result. A file that does not open is created.
%include "dos.inc"
%include "files.inc"
org 100h
  mov si, 81h
.skip:
  lodsb
  cmp al, ' '
  je .skip
  lea dx, [si - 1]
.find_end:
  cmp al, 0Dh
  je .ended
  cmp al, ' '
  je .ended
  lodsb
  jmp .find_end
.ended:
  mov byte [si - 1], 0
  mov [name], dx
  mov ax, 3D01h
  int 21h
  jnc .opened
  result 'open'
  mov ah, 3Ch
  xor cx, cx
  mov dx, [name]
  int 21h
  pushf
  result_ax 'create'
  popf
  jc .done
.opened:
  mov [handle], ax
  mov ah, 40h
  mov bx, [handle]
  mov cx, 3
  mov dx, text
  int 21h
  result_ax 'write'
  mov ah, 3Eh
  mov bx, [handle]
  int 21h
.done:
  exit 0

name: dw 0
handle: dw 0
text: db 'abc'
  dos_helpers
  file_helpers
