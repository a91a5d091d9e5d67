; output: SELFMOD.COM
; Code that keeps rewriting itself: each pass changes the immediate of the instruction just
; ahead, so the CPU translates that code again every time. "SELFMOD n" makes n x 1000
; passes, then says so.
%include "dos.inc"
org 100h
  tail_number
  mov [thousands], ax
outer:
  cmp word [thousands], 0
  je done
  dec word [thousands]
  mov cx, 1000
again:
  inc word [changed + 1]
changed:
  mov ax, 1234h
  loop again
  jmp outer
done:
  println 'self-modifying loop done'
  exit 0

  dos_helpers
thousands dw 0
