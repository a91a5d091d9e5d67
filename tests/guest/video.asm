; output: VIDEO.COM
; Uses the BIOS video services (INT 10h 00h, 01h, 02h, 03h, 07h, 08h, 09h, 0Ah, 0Eh, 0Fh,
; 13h), writes one cell directly into video memory, reads the screen size from the BIOS
; data area, and prints what it read back on row 20.
%include "dos.inc"
org 100h
  mov ax, 0003h              ; mode 3: clears the screen
  int 10h
  mov ah, 02h                ; cursor to row 2, column 5
  mov bh, 0
  mov dx, 0205h
  int 10h
  mov ax, 0941h              ; three 'A' in yellow on blue
  mov bx, 001Eh
  mov cx, 3
  int 10h
  mov ah, 08h                ; read back the cell at the cursor
  mov bh, 0
  int 10h
  mov [cell], ax
  mov ah, 02h
  mov bh, 0
  mov dx, 0300h
  int 10h
  mov ax, 0E48h              ; teletype "Hi"
  int 10h
  mov ax, 0E69h
  int 10h
  mov ah, 03h
  mov bh, 0
  int 10h
  mov [cursor], dx
  mov ah, 0Fh
  int 10h
  mov [mode], ax
  mov ax, 1301h              ; "str" at row 5, column 10, cursor moved behind it
  mov bx, 004Fh
  mov cx, 3
  mov dx, 050Ah
  push cs
  pop es
  mov bp, text
  int 10h
  push ds                    ; 'Z' straight into video memory at row 0, column 0
  mov ax, 0B800h
  mov ds, ax
  mov word [0], 705Ah
  mov ax, 40h                ; columns and rows - 1 from the BIOS data area
  mov ds, ax
  mov ax, [4Ah]
  mov bl, [84h]
  pop ds
  mov [columns], ax
  mov [rows], bl
  mov ah, 01h                ; solid cursor, read back through 03h
  mov cx, 0007h
  int 10h
  mov ah, 03h
  mov bh, 0
  int 10h
  mov [shape], cx
  mov ah, 02h                ; 'S' at row 10 through 0Ah, then rows 10-11 scroll down
  mov bh, 0
  mov dx, 0A00h
  int 10h
  mov ax, 0A53h
  mov bh, 0
  mov cx, 1
  int 10h
  mov ax, 0701h
  mov bh, 07h
  mov cx, 0A00h
  mov dx, 0B4Fh
  int 10h
  mov ah, 02h
  mov bh, 0
  mov dx, 1400h
  int 10h
  print 'cell='
  mov ax, [cell]
  print_hex16
  print ' cursor='
  mov ax, [cursor]
  print_hex16
  print ' mode='
  mov ax, [mode]
  print_hex16
  print ' columns='
  mov ax, [columns]
  print_hex16
  print ' rows-1='
  mov al, [rows]
  xor ah, ah
  print_hex16
  print ' shape='
  mov ax, [shape]
  print_hex16
  println ''
  exit 0
text: db 'str'
cell: dw 0
cursor: dw 0
mode: dw 0
columns: dw 0
rows: db 0
shape: dw 0
  dos_helpers
