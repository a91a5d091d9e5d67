; output: UPCASE.COM
; A filter: copies standard input to standard output with the letters a-z made upper
; case, in reads of up to 32 KiB, until a read gives no bytes. Ends with return code 0, or
; 1 when a read or write fails.
%include "dos.inc"
org 100h
BUFFER_SIZE equ 8000h
again:
  xor bx, bx
  mov dx, buffer
  mov cx, BUFFER_SIZE
  mov ah, 3Fh
  int 21h
  jc failed
  or ax, ax
  jz done
  mov cx, ax
  mov di, ax                 ; the count, kept for the write
  mov si, buffer
.map:
  mov al, [si]
  sub al, 'a'
  cmp al, 'z' - 'a'
  ja .keep
  sub byte [si], 20h
.keep:
  inc si
  loop .map
  mov cx, di
  mov bx, 1
  mov dx, buffer
  mov ah, 40h
  int 21h
  jc failed
  jmp again
done:
  exit 0
failed:
  exit 1
buffer:
