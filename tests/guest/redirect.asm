; output: REDIR.COM
; Points standard input at IN.TXT and standard output at OUT.TXT, then uses the console
; functions 0Ah, 0Bh, 01h, 09h, 02h and 07h, which go through those handles; CON opened
; by name still reaches the screen.
%include "dos.inc"
org 100h
  mov ax, 3D00h
  mov dx, in_name
  int 21h
  jc failed
  mov bx, ax
  xor cx, cx                 ; handle 0 := IN.TXT
  mov ah, 46h
  int 21h
  mov ax, 3D01h
  mov dx, out_name
  int 21h
  jc failed
  mov bx, ax
  mov cx, 1                  ; handle 1 := OUT.TXT
  mov ah, 46h
  int 21h
  mov ah, 0Ah
  mov dx, line
  int 21h
  mov ah, 0Bh
  int 21h
  mov [status], al
  mov ah, 01h
  int 21h
  mov [char], al
  mov ah, 07h                ; end of input reads as Ctrl-Z
  int 21h
  mov [eof], al
  print '['
  mov cl, [line + 1]
  xor ch, ch
  mov si, line + 2
show:
  jcxz shown
  lodsb
  mov dl, al
  mov ah, 02h
  int 21h
  dec cx
  jmp show
shown:
  print '] status='
  mov al, [status]
  xor ah, ah
  print_hex16
  print ' char='
  mov dl, [char]
  mov ah, 02h
  int 21h
  print ' eof='
  mov al, [eof]
  xor ah, ah
  print_hex16
  println ''
  mov ax, 3D01h
  mov dx, con_name
  int 21h
  jc failed
  mov bx, ax
  mov ah, 40h
  mov cx, con_text_end - con_text
  mov dx, con_text
  int 21h
  exit 0
failed:
  exit 1
in_name: db 'IN.TXT', 0
out_name: db 'OUT.TXT', 0
con_name: db 'CON', 0
con_text: db 'to CON', 13, 10
con_text_end:
status: db 0
char: db 0
eof: db 0
line: db 40, 0
  times 42 db 0
  dos_helpers
