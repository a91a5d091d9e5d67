; output: CPM.COM
; Looks at the CP/M-style far call at PSP:05h as old programs do: prints its target, the
; linear address that target reaches (wrapping at 1 MiB, as on an 8086), sizes a 32 KiB
; edit buffer from the segment size in the word at 06h as line editors do, and makes CP/M
; calls through CALL 5 with the function in CL.
%include "dos.inc"
org 100h
  print 'far call '
  mov al, [PSP_CPM_CALL]
  xor ah, ah
  print_hex16
  print ' to '
  mov ax, [PSP_CPM_CALL_SEGMENT]
  print_hex16
  print ':'
  mov ax, [PSP_CPM_CALL_OFFSET]
  print_hex16
  print ' reaches '
  mov ax, [PSP_CPM_CALL_SEGMENT]
  mov dx, ax
  mov cl, 4
  shl ax, cl
  mov cl, 12
  shr dx, cl
  add ax, [PSP_CPM_CALL_OFFSET]
  adc dx, 0
  and dx, 0Fh
  push ax
  add dl, '0'
  cmp dl, '9'
  jbe .digit
  add dl, 7
.digit:
  mov ah, 02h
  int 21h
  pop ax
  print_hex16
  println ''

  ; The editor wants its buffer between the end of the program and the segment's end.
  mov ax, [PSP_CPM_CALL_OFFSET]
  cmp ax, program_end + 8000h
  jae .room
  println 'Insufficient memory'
  jmp .calls
.room:
  println 'edit buffer of 32 KiB'

.calls:
  mov cl, 02h                ; console output
  mov dl, '*'
  call 5
  mov cl, 09h                ; print string
  mov dx, text
  call 5
  mov cl, 19h                ; current drive
  call 5
  add al, 'A'
  mov [drive], al
  mov cl, 09h
  mov dx, drive_text
  call 5
  mov cl, 30h                ; not a CP/M function: AL comes back 0
  mov al, 55h
  call 5
  xor ah, ah
  print 'function 30h gives AL='
  print_hex16
  println ''
  exit 0

text: db ' CP/M print string', 13, 10, '$'
drive_text: db 'current drive '
drive: db '?', 13, 10, '$'

  dos_helpers
program_end:
