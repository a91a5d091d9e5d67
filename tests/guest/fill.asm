; output: FILL.COM
; Fills drive C: with 32 KiB writes until a write comes back short: shows the free space
; (INT 21h 36h) before and after, each short count, and that a write to a full drive
; writes nothing; then frees the space again by deleting the file. With the drive letter
; in the tail ("FILL D") it shows only the free-space figures of that drive.
%include "dos.inc"
%include "files.inc"
org 100h
  mov al, [82h]
  cmp byte [80h], 2
  jb .fill
  sub al, 'A' - 1
  mov dl, al
  call show_space
  exit 0
.fill:
  mov dl, 3
  call show_space
  mov ah, 3Ch
  xor cx, cx
  mov dx, name
  int 21h
  result 'create C:\FULL.DAT'
  mov [handle], ax
.write:
  mov ah, 40h
  mov bx, [handle]
  mov cx, 8000h
  mov dx, 0
  int 21h
  jc .failed
  add [total], ax
  adc word [total + 2], 0
  cmp ax, 8000h
  je .write
  print 'short write of '
  print_dec16
  crlf
  mov ah, 40h
  mov bx, [handle]
  mov cx, 100
  mov dx, 0
  int 21h
  result_ax 'write to the full drive'
  print 'written in all '
  mov ax, [total]
  mov dx, [total + 2]
  call print_dec32
  crlf
  mov dl, 3
  call show_space
  mov ah, 3Eh
  mov bx, [handle]
  int 21h
  mov ah, 41h
  mov dx, name
  int 21h
  result 'delete it'
  mov dl, 3
  call show_space
  exit 0
.failed:
  result 'write'
  exit 1

; Shows INT 21h 36h for drive DL: the registers, then the free and total bytes as a
; DOS 5 program computes them (sectors x bytes x clusters, in 32 bits).
show_space:
  mov ah, 36h
  int 21h
  mov [spc], ax
  mov [free_c], bx
  mov [bps], cx
  mov [clusters], dx
  print 'sectors/cluster '
  print_dec16
  print ', free clusters '
  mov ax, bx
  print_dec16
  print ', bytes/sector '
  mov ax, cx
  print_dec16
  print ', clusters '
  mov ax, dx
  print_dec16
  crlf
  mov ax, [spc]
  mul word [bps]
  mov [bpc], ax
  mul word [free_c]
  print 'free bytes '
  call print_dec32
  mov ax, [bpc]
  mul word [clusters]
  print ', total bytes '
  call print_dec32
  crlf
  ret

file_helpers
dos_helpers

name db 'C:\FULL.DAT', 0
handle dw 0
total dd 0
spc dw 0
free_c dw 0
bps dw 0
clusters dw 0
bpc dw 0
