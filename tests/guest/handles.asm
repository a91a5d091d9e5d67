; output: HANDLES.COM
; INT 21h 67h and 59h: the handle table grows beyond 20 into a block of the program's (30
; files open at once, handles 5-34), refuses to shrink below an open handle, shrinks back
; into the PSP when they are closed; 59h reports the last error with its class, action and
; locus.
%include "dos.inc"
%include "files.inc"
org 100h
  keep_4k
  mov ax, 3D00h
  mov dx, missing
  int 21h
  mov ah, 59h
  xor bx, bx
  int 21h
  call show_error
  mov ah, 67h
  mov bx, 40
  int 21h
  result 'set handle count 40'
  call show_table
  mov cx, 30
.next:
  push cx
  mov ax, 3D00h
  mov dx, me
  int 21h
  pop cx
  jc .failed
  mov [last], ax
  loop .next
  print 'opened 30, the last as handle '
  mov ax, [last]
  print_dec16
  crlf
  mov ah, 67h
  mov bx, 20
  int 21h
  result 'shrink to 20 with handle 34 open'
  mov ah, 59h
  xor bx, bx
  int 21h
  call show_error
  mov bx, 5
.close:
  mov ah, 3Eh
  int 21h
  inc bx
  cmp bx, 35
  jb .close
  mov ah, 67h
  mov bx, 10
  int 21h
  result 'shrink to 10 once closed'
  call show_table
  exit 0
.failed:
  result 'open'
  exit 1

; The PSP's handle count, and whether its table pointer leads into the PSP.
show_table:
  print 'handle count '
  mov ax, [32h]
  print_dec16
  print ', table in the PSP:'
  mov ax, [36h]
  mov bx, cs
  cmp ax, bx
  je .inside
  println ' no'
  ret
.inside:
  println ' yes'
  ret

show_error:
  push bx
  push cx
  print 'extended error '
  print_dec16
  print ', class '
  pop cx
  pop bx
  push cx
  mov al, bh
  xor ah, ah
  print_dec16
  print ', action '
  mov al, bl
  print_dec16
  print ', locus '
  pop cx
  mov al, ch
  print_dec16
  crlf
  ret

file_helpers
dos_helpers

missing db 'NOSUCH.TXT', 0
me db 'HANDLES.COM', 0
last dw 0
