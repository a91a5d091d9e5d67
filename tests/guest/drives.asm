; output: DRIVES.COM
; Drives: current and boot drive, selecting drives, free space, serial number and label,
; the volume label by search, the current directory per drive.
%include "dos.inc"
%include "files.inc"
org 100h
  mov ah, 19h
  int 21h
  result_ax 'current drive'
  mov ax, 3305h
  int 21h
  mov al, dl
  xor ah, ah
  result_ax 'boot drive'
  mov ah, 0Eh
  mov dl, 3
  int 21h
  result_ax 'select D:, drives'
  mov ah, 19h
  int 21h
  result_ax 'current drive'
  mov ah, 0Eh
  mov dl, 16
  int 21h
  mov ah, 19h
  int 21h
  result_ax 'select Q: (none), current drive'
  mov ah, 0Eh
  mov dl, 2
  int 21h

  ; Free space: 512-byte sectors, counts that fit a word.
  mov ah, 36h
  mov dl, 0
  int 21h
  cmp ax, 0FFFFh
  je .bad
  cmp cx, 512
  jne .bad
  cmp bx, dx
  ja .bad
  println 'free space on C: plausible'
  jmp .free_d
.bad:
  println 'free space on C: wrong'
.free_d:
  mov ah, 36h
  mov dl, 4
  int 21h
  mov ax, bx
  result_ax 'free clusters on read-only D:'
  mov ah, 36h
  mov dl, 17
  int 21h
  result_ax 'free space on Q:'

  ; Serial numbers: the same twice, different per drive.
  mov ax, 6900h
  mov bl, 3
  mov dx, info1
  int 21h
  result 'serial of C:'
  mov ax, 6900h
  mov bl, 0
  mov dx, info2
  int 21h
  mov ax, [info1 + 2]
  cmp ax, [info2 + 2]
  jne .differ
  mov ax, [info1 + 4]
  cmp ax, [info2 + 4]
  jne .differ
  println 'serial of C: stable'
  jmp .label
.differ:
  println 'serial of C: changed'
.label:
  mov byte [info1 + 25], 0
  print 'label and type ['
  mov si, info1 + 6
  call print_asciiz
  println ']'
  mov ax, 6900h
  mov bl, 4
  mov dx, info2
  int 21h
  mov ax, [info1 + 2]
  cmp ax, [info2 + 2]
  jne .other
  mov ax, [info1 + 4]
  cmp ax, [info2 + 4]
  jne .other
  println 'serial of D: the same as C:'
  jmp .label_d
.other:
  println 'serial of D: another'
.label_d:
  mov byte [info2 + 17], 0
  print 'label of D: ['
  mov si, info2 + 6
  call print_asciiz
  println ']'
  mov ax, 6900h
  mov bl, 17
  mov dx, info2
  int 21h
  result 'serial of Q:'

  ; The label by a volume-label search.
  mov ah, 1Ah
  mov dx, dta
  int 21h
  mov ah, 4Eh
  mov cx, 08h
  mov dx, all
  int 21h
  jc .no_label
  print 'volume label ['
  mov si, dta + FIND_NAME
  call print_asciiz
  print '] attribute '
  mov al, [dta + FIND_ATTRIBUTE]
  call print_hex8
  crlf
  mov ah, 4Fh
  int 21h
  result 'find next'
  jmp .cwd
.no_label:
  result 'volume label'
.cwd:
  ; Current directories per drive.
  mov ah, 3Bh
  mov dx, c_sub
  int 21h
  result 'chdir C:\SUB\DEEP'
  mov ah, 3Bh
  mov dx, d_dir
  int 21h
  result 'chdir D:DIR'
  mov dl, 0
  call cwd
  mov dl, 3
  call cwd
  mov dl, 4
  call cwd
  mov dl, 17
  call cwd
  mov ah, 3Bh
  mov dx, up
  int 21h
  result 'chdir ..'
  mov dl, 0
  call cwd
  exit 0

cwd:
  mov si, path
  mov ah, 47h
  int 21h
  jc .err
  print 'cwd of drive '
  mov al, dl
  xor ah, ah
  print_dec16
  print ': \'
  call print_asciiz
  crlf
  ret
.err:
  result 'cwd'
  ret

  file_helpers
  dos_helpers

all: db 'C:\*.*', 0
c_sub: db 'C:\SUB\DEEP', 0
d_dir: db 'D:DIR', 0
up: db '..', 0
info1: times 26 db 0
info2: times 26 db 0
dta: times FIND_RECORD_SIZE db 0
path: times 64 db 0
