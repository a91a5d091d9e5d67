; Seed of the com_program fuzz target (fuzz/corpus/com_program/INT21.COM is this, assembled
; with nasm -f bin): INT 21h calls with registers taken from the table behind the code,
; seven words a call (AX BX CX DX SI DI, one spare; DS and ES are the program's), so that the fuzzer's changes to
; the table become random DOS calls with pointers into the program.
org 100h
  mov bp, table
.next:
  cmp bp, table_end
  jae .done
  mov ax, [bp]
  mov bx, [bp + 2]
  mov cx, [bp + 4]
  mov dx, [bp + 6]
  mov si, [bp + 8]
  mov di, [bp + 10]
  push cs
  pop es
  add bp, 14
  push bp
  int 21h
  pop bp
  push cs
  pop ds
  jmp .next
.done:
  mov ax, 4C00h
  int 21h
table:
  dw 3C00h, 0, 0, name, 0, 0, 0        ; create
  dw 4000h, 5, 10, name, 0, 0, 0       ; write
  dw 0F00h, 0, 0, fcb, 0, 0, 0         ; FCB open
  dw 1400h, 0, 0, fcb, 0, 0, 0         ; FCB read
  dw 4E00h, 0, 37h, wild, 0, 0, 0      ; find first
  dw 3900h, 0, 0, dir, 0, 0, 0         ; make directory
  dw 5600h, 0, 0, name, 0, new, 0      ; rename
  dw 4B03h, ovl, 0, name, 0, 0, 0      ; overlay
  dw 3600h, 0, 0, 0, 0, 0, 0           ; free space
  dw 6700h, 50, 0, 0, 0, 0, 0          ; set handle count
  dw 5900h, 0, 0, 0, 0, 0, 0           ; extended error
  dw 1C00h, 0, 0, 3, 0, 0, 0           ; allocation information
  dw 2700h, 0, 4, fcb, 0, 0, 0         ; FCB block read
table_end:
name db 'A.TXT', 0
new db '..\B.TXT', 0
wild db '*.*', 0
dir db 'SUB', 0
fcb db 0, 'A       TXT'
  times 25 db 0
ovl dw 5000h, 5000h
