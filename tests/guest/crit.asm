; output: CRIT.COM
; Critical errors: INT 24h for a write to a read-only drive (D:), a drive with no medium
; (A:) and a printer that is not ready; the answers Ignore, Retry, Fail and Abort. Run with
; the tail "abort" it is the child that ends through Abort.
%include "dos.inc"
%include "files.inc"
org 100h
  cmp byte [80h], 0
  je main
  jmp child

main:
  ; The kernel's default handler answers Fail.
  mov ah, 3Ch
  xor cx, cx
  mov dx, ro_new
  int 21h
  result 'default handler, create on D:'

  ; Our own handler from here on.
  mov ax, 2524h
  mov dx, handler
  int 21h

  mov byte [answer], 3
  mov ah, 3Ch
  xor cx, cx
  mov dx, ro_new
  int 21h
  result 'fail, create on D:'
  call report

  mov ax, 3D01h
  mov dx, ro_file
  int 21h
  result_ax 'open D:\RO.TXT for writing'
  mov [handle], ax
  mov byte [answer], 0
  mov ah, 40h
  mov bx, [handle]
  mov cx, 3
  mov dx, text
  int 21h
  result_ax 'ignore, write 3 bytes'
  call report

  mov byte [answer], 3
  mov byte [retries], 2
  mov ah, 40h
  mov bx, [handle]
  mov cx, 3
  mov dx, text
  int 21h
  result 'retry twice then fail, write'
  call report
  mov ah, 3Eh
  mov bx, [handle]
  int 21h

  mov byte [answer], 3
  mov ah, 41h
  mov dx, ro_file
  int 21h
  result 'fail, delete on D:'
  call report
  mov ah, 39h
  mov dx, ro_dir
  int 21h
  result 'fail, mkdir on D:'
  call report

  ; A drive with no medium.
  mov ax, 3D00h
  mov dx, a_file
  int 21h
  result 'fail, open on A:'
  call report
  mov ah, 4Eh
  mov cx, 0
  mov dx, a_pattern
  int 21h
  result 'fail, find first on A:'
  call report
  mov ah, 36h
  mov dl, 1
  int 21h
  print 'free space on A: AX='
  print_hex16
  crlf
  call report
  mov ax, 4408h
  mov bl, 1
  int 21h
  result_ax 'A: removable'

  ; The printer is not ready.
  mov ax, 3D01h
  mov dx, prn_name
  int 21h
  result_ax 'open PRN'
  mov [handle], ax
  mov byte [answer], 3
  mov ah, 40h
  mov bx, [handle]
  mov cx, 3
  mov dx, text
  int 21h
  result 'fail, write to PRN'
  call report
  ; The device header at BP:SI names the device.
  push ds
  mov ds, [h_bp]
  mov si, [cs:h_si]
  add si, 10
  mov di, devname
  push cs
  pop es
  mov cx, 8
  rep movsb
  pop ds
  print 'header name ['
  mov si, devname
  call print_asciiz
  println ']'
  mov byte [answer], 0
  mov ah, 40h
  mov bx, [handle]
  mov cx, 3
  mov dx, text
  int 21h
  result_ax 'ignore, write to PRN'

  ; Abort: a child ends with end type 2.
  mov ah, 4Ah
  mov bx, 1000h
  int 21h
  mov [param + 4], cs
  mov [param + 8], cs
  mov [param + 12], cs
  mov ax, 4B00h
  mov dx, self
  mov bx, param
  int 21h
  result 'exec child'
  mov ah, 4Dh
  int 21h
  print 'child return code '
  print_hex16
  crlf
  exit 0

child:
  mov ax, 2524h
  mov dx, handler
  int 21h
  mov byte [answer], 2
  println 'child: create on D:, answering Abort'
  mov ah, 3Ch
  xor cx, cx
  mov dx, ro_new
  int 21h
  println 'child: still running'
  exit 1

; Prints what the handler saw last, and how often it was called; resets the count.
report:
  print '  AH='
  mov al, [h_ax + 1]
  call print_hex8
  print ' AL='
  mov al, [h_ax]
  call print_hex8
  print ' DI='
  mov ax, [h_di]
  print_hex16
  print ' device attribute='
  push es
  mov es, [h_bp]
  mov bx, [h_si]
  mov ax, [es:bx + 4]
  pop es
  print_hex16
  print ' calls='
  mov ax, [calls]
  print_dec16
  crlf
  mov word [calls], 0
  mov word [h_ax], 0
  mov word [h_di], 0FFFFh
  ret

handler:
  push ds
  push cs
  pop ds
  inc word [calls]
  mov [h_ax], ax
  mov [h_di], di
  mov [h_bp], bp
  mov [h_si], si
  cmp byte [retries], 0
  je .answer
  dec byte [retries]
  mov al, 1
  pop ds
  iret
.answer:
  mov al, [answer]
  pop ds
  iret

  file_helpers
  dos_helpers

ro_new: db 'D:\NEW.TXT', 0
ro_file: db 'D:\RO.TXT', 0
ro_dir: db 'D:\NEWDIR', 0
a_file: db 'A:\X.TXT', 0
a_pattern: db 'A:\*.*', 0
prn_name: db 'PRN', 0
self: db 'C:\CRIT.COM', 0
tail: db 6, ' abort', 13
param: dw 0, tail, 0, 5Ch, 0, 6Ch, 0
text: db 'abc'
answer: db 3
retries: db 0
handle: dw 0
calls: dw 0
h_ax: dw 0
h_di: dw 0
h_bp: dw 0
h_si: dw 0
devname: times 9 db 0
