; output: NEST1C.COM
; "NEST1C n" hooks the user timer (INT 1Ch) with a handler that never returns: each time it
; runs it counts a level and, with interrupts on, raises the next timer interrupt itself
; (INT 08h), so the levels nest without waiting. "NEST1C n T" waits for the clock's ticks
; instead; "NEST1C n F" drops each level's return frame, so that the guest stack does not
; grow and only the CPU's own bound stops the nesting. At level n the handler unhooks
; itself, reports the levels and the guest stack used per level, and ends the program from
; the deepest level.
%include "dos.inc"
org 100h
  tail_number
  mov [goal], ax
  mov si, 81h
  mov cl, [80h]
  xor ch, ch
.scan:
  jcxz .scanned
  dec cx
  lodsb
  and al, 0DFh
  cmp al, 'F'
  jne .not_f
  mov byte [drop], 1
.not_f:
  cmp al, 'T'
  jne .scan
  mov byte [ticks], 1
  jmp .scan
.scanned:
  mov ax, 351Ch
  int 21h
  mov [old], bx
  mov [old + 2], es
  mov dx, handler
  mov ax, 251Ch
  int 21h
  sti
  cmp byte [ticks], 1
  je .wait
  int 08h
.wait:
  jmp .wait

handler:
  inc word [cs:level]
  cmp word [cs:level], 1
  jne .counted
  mov [cs:first_sp], sp
.counted:
  mov ax, [cs:level]
  cmp ax, [cs:goal]
  jae .done
  sti
  cmp byte [cs:drop], 1
  jne .keep
  add sp, 6
.keep:
  cmp byte [cs:ticks], 1
  je .spin
  int 08h
.spin:
  jmp .spin
.done:
  mov [cs:last_sp], sp
  push cs
  pop ds
  mov dx, [old]
  mov ds, [old + 2]
  mov ax, 251Ch
  int 21h
  push cs
  pop ds
  print 'nested '
  mov ax, [level]
  print_dec16
  print ' levels, '
  mov ax, [first_sp]
  sub ax, [last_sp]
  xor dx, dx
  mov cx, [level]
  dec cx
  jz .one
  div cx
.one:
  print_dec16
  println ' stack bytes a level'
  exit 0

goal: dw 0
level: dw 0
ticks: db 0
drop: db 0
first_sp: dw 0
last_sp: dw 0
old: dd 0
  dos_helpers
