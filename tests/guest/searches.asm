; output: SEARCHES.COM
; Starts 80 searches for *.* in the current directory, each in a DTA of its own, and
; leaves every one of them unfinished: more searches than a kernel keeps at hand at once.
; Prints how many found a first entry.
%include "dos.inc"
org 100h
  xor bx, bx
  mov dx, records
.next:
  mov ah, 1Ah
  int 21h
  push dx
  mov dx, pattern
  mov cx, 0
  mov ah, 4Eh
  int 21h
  pop dx
  jc .missed
  inc bx
.missed:
  add dx, 43
  cmp dx, records + 80 * 43
  jb .next
  mov ax, bx
  print_dec16
  println ' searches started'
  exit 0

pattern: db '*.*', 0

  dos_helpers

records:
