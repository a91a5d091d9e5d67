; output: FILEIO.COM
; Files and handles: create, write, read, seek, duplicate handles sharing one position,
; write of 0 bytes truncating and extending, date and time, attributes, rename, delete,
; create new, temporary files, extended open, sharing, the handle table, IOCTL 4400h.
%include "dos.inc"
%include "files.inc"
org 100h
  mov ah, 3Ch
  xor cx, cx
  mov dx, f_test
  int 21h
  result_ax 'create Test.Dat'
  mov [h1], ax
  mov ax, 4400h
  mov bx, [h1]
  int 21h
  mov ax, dx
  result_ax 'ioctl info of a new file'
  mov ah, 40h
  mov bx, [h1]
  mov cx, 12
  mov dx, hello
  int 21h
  result_ax 'write 12'
  mov ax, 4400h
  mov bx, [h1]
  int 21h
  mov ax, dx
  result_ax 'ioctl info after writing'
  mov ax, 4400h
  mov bx, 1
  int 21h
  mov ax, dx
  result_ax 'ioctl info of handle 1'

  ; Seeks from the start, the position and the end.
  mov ax, 4200h
  mov bx, [h1]
  xor cx, cx
  mov dx, 7
  int 21h
  result_ax 'seek start+7'
  call read5
  mov ax, 4201h
  mov bx, [h1]
  mov cx, 0FFFFh
  mov dx, -5
  int 21h
  result_ax 'seek current-5'
  mov ax, 4202h
  mov bx, [h1]
  xor cx, cx
  xor dx, dx
  int 21h
  result_ax 'seek end'

  ; A duplicate shares the position.
  mov ah, 45h
  mov bx, [h1]
  int 21h
  result_ax 'duplicate'
  mov [h2], ax
  mov ax, 4200h
  mov bx, [h1]
  xor cx, cx
  xor dx, dx
  int 21h
  mov bx, [h1]
  mov cx, 2
  call read_n
  mov bx, [h2]
  mov cx, 3
  call read_n
  mov ah, 46h
  mov bx, [h1]
  mov cx, 12
  int 21h
  result 'force duplicate onto 12'
  mov bx, 12
  mov cx, 2
  call read_n
  mov ah, 3Eh
  mov bx, 12
  int 21h
  result 'close 12'
  mov ah, 3Eh
  mov bx, [h2]
  int 21h
  result 'close duplicate'

  ; A write of no bytes sets the size to the position.
  mov ax, 4200h
  mov bx, [h1]
  xor cx, cx
  mov dx, 5
  int 21h
  mov ah, 40h
  mov bx, [h1]
  xor cx, cx
  int 21h
  result_ax 'write 0 at 5'
  call size
  mov ax, 4200h
  mov bx, [h1]
  xor cx, cx
  mov dx, 20
  int 21h
  mov ah, 40h
  mov bx, [h1]
  xor cx, cx
  int 21h
  result_ax 'write 0 at 20'
  call size

  ; Date and time, set and read back.
  mov ax, 5701h
  mov bx, [h1]
  mov cx, (4 << 11) | (5 << 5) | 3
  mov dx, ((2001 - 1980) << 9) | (2 << 5) | 3
  int 21h
  result 'set date 2001-02-03 04:05:06'
  mov ax, 5700h
  mov bx, [h1]
  int 21h
  pushf
  push dx
  mov ax, cx
  result_ax 'get time'
  pop ax
  popf
  result_ax 'get date'
  mov ax, 5701h
  mov bx, [h1]
  mov cx, 0
  mov dx, 0
  int 21h
  result 'set an invalid date'

  mov ah, 3Eh
  mov bx, [h1]
  int 21h
  result 'close'
  mov ah, 3Eh
  mov bx, [h1]
  int 21h
  result 'close again'

  ; Attributes: read-only from the host permissions.
  mov ax, 4300h
  mov dx, f_test
  int 21h
  mov ax, cx
  result_ax 'attributes'
  mov ax, 4301h
  mov cx, 1
  mov dx, f_test
  int 21h
  result 'set read-only'
  mov ax, 4300h
  mov dx, f_test
  int 21h
  mov ax, cx
  result_ax 'attributes'
  mov ax, 3D01h
  mov dx, f_test
  int 21h
  result 'open read-only file for writing'
  mov ah, 41h
  mov dx, f_test
  int 21h
  result 'delete read-only file'
  mov ax, 4301h
  mov cx, 20h
  mov dx, f_test
  int 21h
  result 'clear read-only'
  mov ax, 4301h
  mov cx, 10h
  mov dx, f_test
  int 21h
  result 'set the directory bit'

  ; Rename, also into another directory; not across drives.
  mov ah, 39h
  mov dx, d_sub
  int 21h
  result 'mkdir Sub'
  mov ah, 56h
  mov dx, f_test
  mov di, f_moved
  int 21h
  result 'rename TEST.DAT to SUB\MOVED.DAT'
  mov ah, 56h
  mov dx, f_test
  mov di, f_moved
  int 21h
  result 'rename it again'
  mov ah, 56h
  mov dx, f_moved
  mov di, f_other_drive
  int 21h
  result 'rename to another drive'
  mov ah, 3Ch
  xor cx, cx
  mov dx, f_test
  int 21h
  mov bx, ax
  mov ah, 3Eh
  int 21h
  mov ah, 56h
  mov dx, f_test
  mov di, f_moved
  int 21h
  result 'rename onto an existing file'
  mov ah, 41h
  mov dx, f_test
  int 21h
  result 'delete TEST.DAT'
  mov ah, 41h
  mov dx, f_test
  int 21h
  result 'delete it again'

  ; Create new, temporary file, extended open.
  mov ah, 5Bh
  xor cx, cx
  mov dx, f_moved
  int 21h
  result 'create new over an existing file'
  mov ah, 5Ah
  xor cx, cx
  mov dx, tempname
  int 21h
  result 'create temporary file'
  mov bx, ax
  mov ah, 3Eh
  int 21h
  mov si, tempname
  mov cx, 0
.count:
  lodsb
  test al, al
  jz .counted
  inc cx
  jmp .count
.counted:
  mov ax, cx
  result_ax 'temporary name length'
  mov ah, 41h
  mov dx, tempname
  int 21h
  result 'delete the temporary file'
  mov dl, 11h
  call ext_open
  mov dl, 11h
  call ext_open
  mov dl, 12h
  call ext_open
  mov dl, 10h
  call ext_open
  mov dl, 01h
  mov si, f_none
  call ext_open_si

  ; Sharing: a deny-all open keeps others out.
  mov ax, 3D12h
  mov dx, f_moved
  int 21h
  result_ax 'open deny all'
  mov [h1], ax
  mov ax, 3D40h
  mov dx, f_moved
  int 21h
  result 'open again, deny none'
  mov ah, 3Eh
  mov bx, [h1]
  int 21h
  mov ax, 3D40h
  mov dx, f_moved
  int 21h
  result_ax 'open deny none after close'
  mov bx, ax
  mov ah, 3Eh
  int 21h

  ; Access modes.
  mov ax, 3D01h
  mov dx, f_moved
  int 21h
  mov [h1], ax
  mov ah, 3Fh
  mov bx, [h1]
  mov cx, 1
  mov dx, buf
  int 21h
  result 'read from a write-only handle'
  mov ah, 3Eh
  mov bx, [h1]
  int 21h
  mov ax, 3D00h
  mov dx, f_moved
  int 21h
  mov [h1], ax
  mov ah, 40h
  mov bx, [h1]
  mov cx, 1
  mov dx, buf
  int 21h
  result 'write to a read-only handle'
  mov ah, 3Eh
  mov bx, [h1]
  int 21h
  mov ax, 3D03h
  mov dx, f_moved
  int 21h
  result 'open with access 3'

  ; The job file table holds 20 handles.
  xor bp, bp
.fill:
  mov ax, 3D00h
  mov dx, f_moved
  int 21h
  jc .full
  inc bp
  jmp .fill
.full:
  result 'open until the table is full'
  mov ax, bp
  result_ax 'opened'
  mov bx, 5
.close_all:
  mov ah, 3Eh
  int 21h
  inc bx
  cmp bx, 20
  jb .close_all
  exit 0

read5:
  mov cx, 5
  mov bx, [h1]
read_n:
  mov ah, 3Fh
  mov dx, buf
  int 21h
  jc .err
  mov si, buf
  add si, ax
  mov byte [si], 0
  print 'read ['
  mov si, buf
  call print_asciiz
  println ']'
  ret
.err:
  result 'read'
  ret

size:
  mov ax, 4202h
  mov bx, [h1]
  xor cx, cx
  xor dx, dx
  int 21h
  result_ax 'size'
  ret

ext_open:
  mov si, f_ext
ext_open_si:
  mov ax, 6C00h
  mov bx, 0002h
  xor cx, cx
  xor dh, dh
  int 21h
  jc .err
  mov bx, ax
  mov ah, 3Eh
  int 21h
  mov ax, cx
  result_ax 'extended open, action taken'
  ret
.err:
  result 'extended open'
  ret

  file_helpers
  dos_helpers

f_test: db 'Test.Dat', 0
d_sub: db 'Sub', 0
f_moved: db 'SUB\MOVED.DAT', 0
f_other_drive: db 'D:\MOVED.DAT', 0
f_ext: db 'C:\EXT.DAT', 0
f_none: db 'C:\NONE.DAT', 0
tempname: db 'C:\', 0
  times 20 db 0
hello: db 'Hello, world'
h1: dw 0
h2: dw 0
buf: times 40 db 0
