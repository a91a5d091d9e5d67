; output: ERROUT.COM
; Writes one line through standard output (handle 1), one through standard error (handle
; 2), and one more through standard output, all with INT 21h 40h; ends with return code 3.
%include "dos.inc"
org 100h
  mov bx, 1
  mov dx, out_line
  mov cx, out_len
  mov ah, 40h
  int 21h
  mov bx, 2
  mov dx, err_line
  mov cx, err_len
  mov ah, 40h
  int 21h
  mov bx, 1
  mov dx, more_line
  mov cx, more_len
  mov ah, 40h
  int 21h
  exit 3
out_line: db 'to standard output', 13, 10
out_len equ $ - out_line
err_line: db 'to standard error', 13, 10
err_len equ $ - err_line
more_line: db 'standard output again', 13, 10
more_len equ $ - more_line
