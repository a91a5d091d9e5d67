; output: ARGS.COM
; Prints its command tail between brackets and the two FCBs that DOS filled from it (drive
; number, then the 11 name bytes between bars), and ends with the first number of the tail
; as its return code.
%include "dos.inc"
org 100h
  print_tail
  print 'fcb1 '
  mov si, 5Ch
  call show_fcb
  print 'fcb2 '
  mov si, 6Ch
  call show_fcb
  tail_number
  mov ah, 4Ch
  int 21h

; Writes the drive number at SI and the 11 bytes after it as |NAME    EXT|.
show_fcb:
  lodsb
  add al, '0'
  mov dl, al
  mov ah, 02h
  int 21h
  mov dl, '|'
  int 21h
  mov cx, 11
.byte:
  lodsb
  mov dl, al
  int 21h
  loop .byte
  mov dl, '|'
  int 21h
  println ''
  ret

  dos_helpers
