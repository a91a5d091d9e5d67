; output: MODES.COM
; Sets the text modes and fonts a DOS program uses (INT 10h 00h modes 1 and 3, 11h 12h, 11h
; 14h, 12h BL=30h for 350 scan lines, 11h 30h) and prints the screen size the BIOS data
; area then holds, as COLSxROWS, one line per step.
%include "dos.inc"
org 100h
  call show                  ; the size it started with
  mov ax, 0001h              ; 40x25
  int 10h
  call show
  mov ax, 0003h              ; 80x25
  int 10h
  call show
  mov ax, 1112h              ; 8x8 font: 50 rows of 400 scan lines
  mov bl, 0
  int 10h
  call show
  mov ax, 1130h              ; font information: DL = rows - 1, CX = character height
  mov bh, 0
  int 10h
  mov al, dl
  xor ah, ah
  print 'info rows-1='
  print_dec16
  mov ax, cx
  print ' height='
  print_dec16
  println ''
  mov ax, 1111h              ; 8x14 font: 28 rows
  mov bl, 0
  int 10h
  call show
  mov ax, 1114h              ; 8x16 font: 25 rows again
  mov bl, 0
  int 10h
  call show
  mov ax, 1201h              ; 350 scan lines, then the 8x8 font: 43 rows
  mov bl, 30h
  int 10h
  mov ax, 0003h
  int 10h
  mov ax, 1112h
  mov bl, 0
  int 10h
  call show
  mov ax, 0003h              ; a mode set gives the 80x25 screen back
  int 10h
  call show
  exit 0

show:
  print_screen_size
  println ''
  ret

  dos_helpers
