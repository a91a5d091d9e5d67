; output: INHERIT.COM
; Handle tables per PSP: a child inherits the handles not opened with bit 7 (no inherit),
; shares their file position with the parent, and what it leaves open is closed at its
; end. Run with the tail "child" it is the child.
%include "dos.inc"
%include "files.inc"
org 100h
  cmp byte [80h], 0
  je parent
  jmp child

parent:
  mov ax, 3D00h
  mov dx, f_a
  int 21h
  result_ax 'parent: open A.TXT'
  mov ax, 3D80h
  mov dx, f_b
  int 21h
  result_ax 'parent: open B.TXT not inherited'
  mov ah, 4Ah
  mov bx, 1000h
  int 21h
  mov [param + 4], cs
  mov [param + 8], cs
  mov [param + 12], cs
  mov ax, 4B00h
  mov dx, self
  mov bx, param
  int 21h
  result 'parent: exec'
  ; The child read 3 bytes through the shared entry: the position moved for us too.
  mov ah, 3Fh
  mov bx, 5
  mov cx, 3
  mov dx, buf
  int 21h
  call show
  ; The child left C.TXT open with deny all; its end closed it.
  mov ax, 3D10h
  mov dx, f_c
  int 21h
  result 'parent: open C.TXT deny all'
  exit 0

child:
  mov ah, 3Fh
  mov bx, 5
  mov cx, 3
  mov dx, buf
  int 21h
  call show
  mov ah, 3Fh
  mov bx, 6
  mov cx, 3
  mov dx, buf
  int 21h
  result 'child: read handle 6'
  mov ax, 3D10h
  mov dx, f_c
  int 21h
  result_ax 'child: open C.TXT deny all, left open'
  exit 0

show:
  jc .err
  mov si, buf
  add si, ax
  mov byte [si], 0
  print 'read ['
  mov si, buf
  call print_asciiz
  println ']'
  ret
.err:
  result 'read'
  ret

  file_helpers
  dos_helpers

f_a: db 'A.TXT', 0
f_b: db 'B.TXT', 0
f_c: db 'C.TXT', 0
self: db 'INHERIT.COM', 0
tail: db 6, ' child', 13
param: dw 0, tail, 0, 5Ch, 0, 6Ch, 0
buf: times 16 db 0
