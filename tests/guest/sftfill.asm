; output: SFTFILL.COM
; The system file table against a program's own handle table: INT 21h 67h sets the handle
; count to the number in the command tail; the program opens itself until an open fails
; (the system file table is full, or its own table), duplicates standard output until it
; holds a handle of 300 or more and writes through that one, then closes all of them and
; shrinks its table back into the PSP.
%include "dos.inc"
%include "files.inc"
org 100h
  keep_4k
  tail_number
  mov bx, ax
  mov ah, 67h
  int 21h
  result 'set handle count'
  jc .end
  print 'handle count '
  mov ax, [32h]
  print_dec16
  crlf
  xor cx, cx
.open:
  push cx
  mov ax, 3D00h
  mov dx, me
  int 21h
  pop cx
  jc .full
  inc cx
  jmp .open
.full:
  push ax
  print 'opened '
  mov ax, cx
  print_dec16
  print ' files, then error '
  pop ax
  print_dec16
  crlf
.dup:
  mov ah, 45h
  mov bx, 1
  int 21h
  jc .dup_failed
  mov [high], ax
  cmp ax, 300
  jb .dup
  print 'standard output duplicated up to handle '
  print_dec16
  crlf
  mov ah, 40h
  mov bx, [high]
  mov cx, through_end - through
  mov dx, through
  int 21h
  result 'write through it'
  jmp .close
.dup_failed:
  result 'duplicate'
  print 'the last handle '
  mov ax, [high]
  print_dec16
  crlf
.close:
  mov bx, 5
.close_next:
  cmp bx, [high]
  ja .closed
  mov ah, 3Eh
  int 21h
  jc .close_failed
  inc bx
  jmp .close_next
.close_failed:
  result 'close'
  exit 1
.closed:
  mov ah, 67h
  mov bx, 20
  int 21h
  result 'shrink to 20 once closed'
  print 'handle count '
  mov ax, [32h]
  print_dec16
  crlf
.end:
  exit 0

file_helpers
dos_helpers

me db 'SFTFILL.COM', 0
through db 'written through the high handle', 13, 10
through_end:
high dw 0
