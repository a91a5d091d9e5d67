; output: OVERLAY.COM
; EXEC 4B03h: loads RELOC.EXE as an overlay into a block of its own, relocated by a
; factor of its choosing, and ARGS.COM as a plain image; shows the fixed-up words, that no
; PSP was made, and the error for a missing file.
%include "dos.inc"
%include "files.inc"
org 100h
  keep_4k
  mov ah, 48h
  mov bx, 100h
  int 21h
  result 'allocate'
  mov [seg_], ax
  mov [block], ax
  mov word [block + 2], 1234h
  mov ax, 4B03h
  mov dx, exe_child
  mov bx, block
  int 21h
  result 'overlay RELOC.EXE'
  mov es, [seg_]
  print 'data segment word '
  mov ax, [es:1]
  print_hex16
  print ', code segment word '
  mov ax, [es:13]
  print_hex16
  crlf
  mov ah, 62h
  int 21h
  print 'current PSP unchanged:'
  mov ax, cs
  cmp bx, ax
  je .same
  println ' no'
  jmp .on
.same:
  println ' yes'
.on:
  push cs
  pop es
  mov ax, 4B03h
  mov dx, com_child
  mov bx, block
  int 21h
  result 'overlay ARGS.COM'
  ; ARGS.COM's first bytes as loaded, against the same file read through a handle.
  mov es, [seg_]
  mov ax, [es:0]
  mov [loaded], ax
  mov ax, 3D00h
  mov dx, com_child
  int 21h
  mov bx, ax
  mov ah, 3Fh
  mov cx, 2
  mov dx, first
  int 21h
  mov ah, 3Eh
  int 21h
  print 'first word as in the file:'
  mov ax, [loaded]
  cmp ax, [first]
  je .eq
  println ' no'
  jmp .next
.eq:
  println ' yes'
.next:
  mov ax, 4B03h
  mov dx, missing
  mov bx, block
  int 21h
  result 'overlay of a missing file'
  exit 0

file_helpers
dos_helpers

exe_child db 'RELOC.EXE', 0
com_child db 'ARGS.COM', 0
missing db 'NOSUCH.EXE', 0
block dw 0, 0
seg_ dw 0
loaded dw 0
first dw 0
