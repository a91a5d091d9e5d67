; output: BIOSOUT.COM
; Prints through the BIOS alone: characters written at the cursor (INT 10h 09h and 0Ah)
; with the cursor moved by 02h, the write-then-teletype way of colouring text (09h, then
; 0Eh of the same character), a blank fill of a row, characters at other rows, and a
; character on a page that is not shown.
%include "dos.inc"
org 100h
  mov ax, 0003h              ; mode 3: a clear screen, the cursor at the top
  int 10h
  mov si, hi                 ; "Hi" in yellow on blue, the cursor moved on by 02h
  call colour_moved
  call new_line
  mov si, ok                 ; "ok" in white on red, each character then teletyped
  call colour_teletyped
  call new_line
  mov ax, 0920h              ; row 2 painted white on blue, then an 'x' over it (0Ah)
  mov bx, 001Fh
  mov cx, 80
  int 10h
  mov ax, 0A78h
  mov bh, 0
  mov cx, 1
  int 10h
  mov dx, 0C00h              ; "===" at row 12, column 0, through 0Ah
  call cursor_to
  mov ax, 0A3Dh
  mov bh, 0
  mov cx, 3
  int 10h
  mov ah, 02h                ; a 'P' on page 1, which is not shown
  mov bh, 1
  mov dx, 0000h
  int 10h
  mov ax, 0950h
  mov bx, 0107h
  mov cx, 1
  int 10h
  mov dx, 0E05h              ; 'B' at row 14, column 5, then a line end by teletype
  call cursor_to
  mov ax, 0942h
  mov bx, 0007h
  mov cx, 1
  int 10h
  mov dx, 0E06h
  call cursor_to
  call new_line
  println 'done'
  exit 0

; The characters of the 0-ended string at SI, each written with 09h and the cursor moved
; one column on with 03h and 02h.
colour_moved:
  lodsb
  or al, al
  jz .done
  mov ah, 09h
  mov bx, 001Eh
  mov cx, 1
  int 10h
  mov ah, 03h
  mov bh, 0
  int 10h
  inc dl
  call cursor_to
  jmp colour_moved
.done:
  ret

; The characters of the 0-ended string at SI, each written with 09h and then with 0Eh,
; which moves the cursor on.
colour_teletyped:
  lodsb
  or al, al
  jz .done
  push ax
  mov ah, 09h
  mov bx, 004Fh
  mov cx, 1
  int 10h
  pop ax
  mov ah, 0Eh
  mov bx, 0
  int 10h
  jmp colour_teletyped
.done:
  ret

; CR LF by teletype.
new_line:
  mov ax, 0E0Dh
  mov bx, 0
  int 10h
  mov ax, 0E0Ah
  int 10h
  ret

; The cursor of page 0 to DH:DL.
cursor_to:
  mov ah, 02h
  mov bh, 0
  int 10h
  ret

hi: db 'Hi', 0
ok: db 'ok', 0
  dos_helpers
