; output: BADINPUT.COM
; Hostile and malformed input: over-long paths, paths and buffers at the very end of
; memory, control characters, empty names, wildcards where a name is expected, invalid
; drives, bad handles and function codes. Each call must fail with its DOS error code.
%include "dos.inc"
%include "files.inc"
org 100h
  ; Path calls from a table: AX, then the path (0-terminated); AX 0 ends the table.
  mov si, table
.each:
  lodsw
  test ax, ax
  jz .table_done
  mov [func], ax
  print 'AX='
  print_hex16
  print ' ['
  call print_visible
  print ']'
  mov dx, si
  mov ax, [func]
  xor cx, cx
  mov di, outbuf
  push si
  push ds
  pop es
  cmp ah, 56h
  jne .call
  mov di, newname
.call:
  cmp ah, 60h
  jne .int
  mov si, dx
.int:
  int 21h
  pop si
  result ''
.skip:
  lodsb
  test al, al
  jnz .skip
  jmp .each
.table_done:

  ; An over-long path: 200 characters with no terminator within DOS's limit.
  mov di, longpath
  mov al, 'A'
  mov cx, 200
  push ds
  pop es
  rep stosb
  mov byte [di], 0
  mov ax, 3D00h
  mov dx, longpath
  int 21h
  result 'open a 200-character path'
  ; A long but terminated path of valid components.
  mov di, longpath
  mov cx, 12
.comp:
  mov al, 'D'
  stosb
  mov al, 'I'
  stosb
  mov al, 'R'
  stosb
  mov al, '\'
  stosb
  mov al, 'X'
  stosb
  mov al, 'X'
  stosb
  mov al, 'X'
  stosb
  mov al, 'X'
  stosb
  mov al, '\'
  stosb
  loop .comp
  mov byte [di], 0
  mov ah, 39h
  mov dx, longpath
  int 21h
  result 'mkdir a 108-character path'

  ; The last bytes of memory (FFFF:FFF0-FFFF:FFFF), filled without a terminator.
  push ds
  mov ax, 0FFFFh
  mov es, ax
  mov di, 0FFF0h
  mov al, 'Z'
  mov cx, 16
  rep stosb
  mov ds, ax
  mov dx, 0FFF0h
  mov ax, 3D00h
  int 21h
  pop ds
  result 'open 16 bytes at FFFF:FFF0 with no terminator up to FFFF:FFFF'
  mov ax, 0FFFFh
  mov es, ax
  mov byte [es:0FFFFh], 0
  push ds
  mov ds, ax
  mov dx, 0FFF0h
  mov ax, 3D00h
  int 21h
  pop ds
  result 'open a path ending at FFFF:FFFF'

  ; Buffers at the end of memory.
  mov ax, 3D00h
  mov dx, self
  int 21h
  mov [handle], ax
  push ds
  mov ax, 0FFFFh
  mov ds, ax
  mov dx, 0FFF0h
  mov ah, 3Fh
  mov bx, [cs:handle]
  mov cx, 100
  int 21h
  pop ds
  result 'read 100 bytes to FFFF:FFF0'
  push ds
  mov ax, 0FFFFh
  mov ds, ax
  mov dx, 0FFF0h
  mov ah, 40h
  mov bx, 1
  mov cx, 100
  int 21h
  pop ds
  result 'write 100 bytes from FFFF:FFF0'
  push ds
  mov ax, 0FFFFh
  mov ds, ax
  mov si, 0FFF0h
  mov ah, 47h
  mov dl, 0
  int 21h
  pop ds
  result 'current directory to FFFF:FFF0'
  mov ah, 3Bh
  mov dx, sub
  int 21h
  push ds
  mov ax, 0FFFFh
  mov ds, ax
  mov si, 0FFFEh
  mov ah, 47h
  mov dl, 0
  int 21h
  pop ds
  result 'current directory \SUB to FFFF:FFFE'
  mov ah, 3Bh
  mov dx, root
  int 21h
  push ds
  mov ax, 0FFFFh
  mov ds, ax
  mov dx, 0FFF0h
  mov ah, 1Ah
  int 21h
  pop ds
  mov ah, 4Eh
  mov cx, 16h
  mov dx, all
  int 21h
  result 'find first with the DTA at FFFF:FFF0'
  mov ah, 4Fh
  int 21h
  result 'find next with the DTA at FFFF:FFF0'
  mov ah, 1Ah
  mov dx, dta
  int 21h
  mov ah, 4Fh
  int 21h
  result 'find next without find first'

  ; Bad handles.
  mov si, handles
.h:
  lodsw
  cmp ax, 0FFFEh
  je .h_done
  mov [handle], ax
  print 'handle '
  print_hex16
  print ':'
  mov bx, [handle]
  mov ah, 3Fh
  mov cx, 1
  mov dx, outbuf
  int 21h
  result ' read'
  mov bx, [handle]
  mov ah, 40h
  mov cx, 1
  mov dx, outbuf
  int 21h
  result '  write'
  mov bx, [handle]
  mov ax, 4200h
  xor cx, cx
  xor dx, dx
  int 21h
  result '  seek'
  mov bx, [handle]
  mov ah, 45h
  int 21h
  result '  duplicate'
  mov bx, [handle]
  mov ah, 46h
  mov cx, 10
  int 21h
  result '  force duplicate'
  mov bx, [handle]
  mov ax, 4400h
  int 21h
  result '  ioctl'
  mov bx, [handle]
  mov ax, 5700h
  int 21h
  result '  date'
  mov bx, [handle]
  mov ah, 3Eh
  int 21h
  result '  close'
  jmp .h
.h_done:
  mov ah, 46h
  mov bx, 1
  mov cx, 99
  int 21h
  result 'force duplicate onto handle 99'
  mov ax, 4203h
  mov bx, 0
  xor cx, cx
  xor dx, dx
  int 21h
  result 'seek with AL=3'
  mov ax, 5702h
  mov bx, 0
  int 21h
  result 'file date with AL=2'
  mov ah, 47h
  mov dl, 99
  mov si, outbuf
  int 21h
  result 'current directory of drive 99'
  mov ah, 36h
  mov dl, 99
  int 21h
  result_ax 'free space of drive 99'
  exit 0

; Prints the string at SI with control characters as ^X.
print_visible:
  push si
.l:
  lodsb
  test al, al
  jz .d
  cmp al, 7Fh
  je .del
  cmp al, 20h
  jae .p
  push ax
  mov dl, '^'
  mov ah, 02h
  int 21h
  pop ax
  add al, 40h
  jmp .p
.del:
  push ax
  mov dl, '^'
  mov ah, 02h
  int 21h
  pop ax
  mov al, '?'
.p:
  mov dl, al
  mov ah, 02h
  int 21h
  jmp .l
.d:
  pop si
  ret

  file_helpers
  dos_helpers

table:
  dw 3D00h
  db '', 0
  dw 3D00h
  db 'A', 1, 'B.TXT', 0
  dw 3D00h
  db 'TAB', 9, '.TXT', 0
  dw 3D00h
  db 'DEL', 7Fh, '.TXT', 0
  dw 3D00h
  db '*.TXT', 0
  dw 3D00h
  db 'SUB\?', 0
  dw 3D00h
  db 'S*B\X.TXT', 0
  dw 3C00h
  db 'A?.TXT', 0
  dw 5B00h
  db '*', 0
  dw 4100h
  db '*.*', 0
  dw 3900h
  db 'X*', 0
  dw 3A00h
  db 'S?B', 0
  dw 3B00h
  db '*', 0
  dw 4300h
  db '?', 0
  dw 5600h
  db '*.COM', 0
  dw 3D00h
  db 'A.B.C', 0
  dw 3D00h
  db '...', 0
  dw 3D00h
  db '.TXT', 0
  dw 3D00h
  db 'A|B', 0
  dw 3D00h
  db 'A<B', 0
  dw 3D00h
  db 'A"B', 0
  dw 3D00h
  db 'A B', 0
  dw 3D00h
  db '.', 0
  dw 3D00h
  db 'C:', 0
  dw 3D00h
  db 'SUB', 0
  dw 3D00h
  db 'Q:\X.TXT', 0
  dw 3D00h
  db '1:\X.TXT', 0
  dw 3D00h
  db ':X.TXT', 0
  dw 3D07h
  db 'BADINPUT.COM', 0
  dw 3D70h
  db 'BADINPUT.COM', 0
  dw 3B00h
  db 'Q:\', 0
  dw 3B00h
  db '', 0
  dw 4B00h
  db '..\..\X.COM', 0
  dw 6000h
  db 'A', 2, 'B', 0
  dw 0

handles: dw 99, 0FFFFh, 20, 7, 0FFFEh
func: dw 0
handle: dw 0
self: db 'BADINPUT.COM', 0
newname: db 'NEW.COM', 0
sub: db 'SUB', 0
root: db '\', 0
all: db '*.*', 0
dta: times FIND_RECORD_SIZE db 0
outbuf: times 130 db 0
longpath: times 210 db 0
