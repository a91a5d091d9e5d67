; output: TIMER.COM
; Hooks the user timer (INT 1Ch), waits one second with INT 15h 86h, and checks that the
; hook ran and the BIOS tick count moved about 18 times; then beeps through BEL and
; through the speaker ports.
%include "dos.inc"
org 100h
  mov ax, 351Ch
  int 21h
  mov [old], bx
  mov [old + 2], es
  mov dx, tick
  mov ax, 251Ch
  int 21h
  push ds
  mov ax, 40h
  mov ds, ax
  mov ax, [6Ch]
  pop ds
  mov [start], ax
  mov ah, 86h                ; 1 000 000 microseconds
  mov cx, 000Fh
  mov dx, 4240h
  int 15h
  jc failed
  push ds
  mov ax, 40h
  mov ds, ax
  mov ax, [6Ch]
  pop ds
  sub ax, [start]
  mov [delta], ax
  push ds
  mov dx, [old]
  mov ds, [old + 2]
  mov ax, 251Ch
  int 21h
  pop ds
  mov ax, [cs:count]
  cmp ax, 15
  jb bad
  cmp ax, 22
  ja bad
  mov ax, [delta]
  cmp ax, 15
  jb bad
  cmp ax, 22
  ja bad
  println 'timer ok'
  mov dl, 07h                ; BEL
  mov ah, 02h
  int 21h
  mov al, 0B6h               ; counter 2, square wave, 1193180 / 1193 = 1000 Hz
  out 43h, al
  mov ax, 1193
  out 42h, al
  mov al, ah
  out 42h, al
  in al, 61h
  or al, 03h
  out 61h, al
  mov ah, 86h                ; 100 ms
  xor cx, cx
  mov dx, 100 * 1000 & 0FFFFh
  mov cx, (100 * 1000) >> 16
  int 15h
  in al, 61h
  and al, 0FCh
  out 61h, al
  println 'sound done'
  exit 0
bad:
  print 'hook ran '
  mov ax, [cs:count]
  print_dec16
  print ' times, ticks moved '
  mov ax, [delta]
  print_dec16
  println ''
  exit 1
failed:
  println 'INT 15h 86h failed'
  exit 2
tick:
  inc word [cs:count]
  iret
count: dw 0
old: dd 0
start: dw 0
delta: dw 0
  dos_helpers
