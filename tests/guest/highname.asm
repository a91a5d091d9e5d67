; output: HIGHNAME.COM
; File names with bytes 80h-FFh: a name the program creates can be opened, created again,
; found and deleted under that name; a second one is renamed to a third and left behind
; for the host to see, a folder is made, entered and removed; and
; a file the host named in UTF-8 opens under its code-page bytes (CAF\x82.TXT for
; "café.txt" in code page 437).
%include "dos.inc"

org 100h
  mov dx, first
  xor cx, cx
  mov ah, 3Ch
  int 21h
  report_result 'create: '
  mov bx, ax
  mov dx, text
  mov cx, 3
  mov ah, 40h
  int 21h
  mov ah, 3Eh
  int 21h
  mov dx, first
  mov ax, 3D00h
  int 21h
  report_result 'open again: '
  mov bx, ax
  mov dx, buffer
  mov cx, 16
  mov ah, 3Fh
  int 21h
  print 'read '
  print_dec16
  println ' bytes'
  mov ah, 3Eh
  int 21h
  mov dx, first
  xor cx, cx
  mov ah, 3Ch
  int 21h
  report_result 'create again: '
  mov bx, ax
  mov ah, 3Eh
  int 21h
  mov dx, first
  xor cx, cx
  mov ah, 5Bh
  int 21h
  report_result 'create new: '
  mov dx, first
  xor cx, cx
  mov ah, 4Eh
  int 21h
  report_result 'find: '
  print 'found '
  mov si, 80h + 1Eh
.name:
  lodsb
  test al, al
  jz .named
  mov dl, al
  mov ah, 02h
  int 21h
  jmp .name
.named:
  println ''
  mov dx, first
  mov ah, 41h
  int 21h
  report_result 'delete: '
  mov dx, first
  mov ax, 3D00h
  int 21h
  report_result 'open after delete: '
  mov dx, second
  xor cx, cx
  mov ah, 3Ch
  int 21h
  report_result 'create the second: '
  mov bx, ax
  mov ah, 3Eh
  int 21h
  mov dx, second
  mov di, third
  push ds
  pop es
  mov ah, 56h
  int 21h
  report_result 'rename it: '
  mov dx, folder
  mov ah, 39h
  int 21h
  report_result 'make a folder: '
  mov dx, folder
  mov ah, 3Bh
  int 21h
  report_result 'go into it: '
  mov dx, root
  mov ah, 3Bh
  int 21h
  mov dx, folder
  mov ah, 3Ah
  int 21h
  report_result 'remove it: '
  mov dx, host_named
  mov ax, 3D00h
  int 21h
  report_result 'open the host-named file: '
  mov bx, ax
  mov dx, buffer
  mov cx, 16
  mov ah, 3Fh
  int 21h
  mov cx, ax
  mov si, buffer
  print 'it holds '
.show:
  lodsb
  mov dl, al
  mov ah, 02h
  int 21h
  loop .show
  println ''
  exit 0

  dos_helpers
first db 82h, 'T', 0E1h, '.TXT', 0
second db 'Z', 9Ah, '.DAT', 0
third db 8Eh, 'X.DAT', 0
folder db 99h, 'DIR', 0
root db '\', 0
host_named db 'CAF', 82h, '.TXT', 0
text db 'abc'
buffer times 16 db 0
