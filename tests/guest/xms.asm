; output: XMS.COM
; Finds the XMS driver through INT 2Fh, moves data conventional -> block -> block ->
; conventional and compares it, and prints the answers of good and bad driver calls.
%include "dos.inc"
org 100h

; xms FN : calls the driver with AH = FN.
%macro xms 1
  mov ah, %1
  call far [entry]
%endmacro

; setmove LENGTH, SRC_HANDLE, SRC_OFFSET, DST_HANDLE, DST_OFFSET : fills the move structure.
%macro setmove 5
  mov dword [move], %1
  mov ax, %2
  mov [move + 4], ax
  mov dword [move + 6], %3
  mov ax, %4
  mov [move + 10], ax
  mov dword [move + 12], %5
%endmacro

; domove 'label' : calls function 0Bh with the move structure and reports AX and BL.
%macro domove 1
  print %1
  mov si, move
  xms 0Bh
  call report
%endmacro

start:
  mov ax, 1234h
  int 2Fh
  print 'other INT 2Fh: AX='
  print_hex16
  println ''
  mov ax, 4300h
  int 2Fh
  print '4300h: AX='
  print_hex16
  println ''
  cmp al, 80h
  je have_driver
  println 'no XMS driver'
  exit 0

have_driver:
  mov ax, 4310h
  int 2Fh
  mov [entry], bx
  mov [entry + 2], es
  push cs
  pop es
  mov ax, [entry]
  or ax, [entry + 2]
  jnz .entry_ok
  println 'entry 0:0'
  exit 1
.entry_ok:
  xms 00h
  print 'version: AX='
  print_hex16
  mov ax, bx
  print ' BX='
  print_hex16
  mov ax, dx
  print ' DX='
  print_hex16
  println ''
  call query_free

  mov dx, 64
  xms 09h
  print 'allocate 64K: '
  call report
  mov [h1], dx
  mov dx, 64
  xms 09h
  print 'allocate 64K: '
  call report
  mov [h2], dx
  call query_free

  ; A pattern in buf1; buf2 and buf3 cleared.
  mov di, buf1
  mov cx, 1024
  xor al, al
.fill:
  stosb
  add al, 37
  loop .fill
  call clear_buffers

  setmove 1024, 0, buf1, [h1], 100h
  mov word [move + 8], cs
  domove 'conventional to block: '
  setmove 1024, [h1], 100h, [h2], 2000h
  domove 'block to block: '
  setmove 1024, [h2], 2000h, 0, buf2
  mov word [move + 14], cs
  domove 'block to conventional: '
  mov di, buf2
  call compare
  setmove 1024, 0, buf1, 0, buf3
  mov word [move + 8], cs
  mov word [move + 14], cs
  domove 'conventional to conventional: '
  mov di, buf3
  call compare

  mov dx, [h1]
  xms 0Eh
  print 'handle info: '
  call report_info
  mov dx, [h1]
  mov bx, 128
  xms 0Fh
  print 'reallocate to 128K: '
  call report
  mov dx, [h1]
  xms 0Eh
  print 'handle info: '
  call report_info
  call query_free
  call clear_buffers
  setmove 1024, [h1], 100h, 0, buf2
  mov word [move + 14], cs
  domove 'block to conventional after reallocation: '
  mov di, buf2
  call compare

  mov dx, [h2]
  xms 0Ch
  print 'lock: '
  call report
  print '  address '
  mov ax, dx
  print_hex16
  mov ax, bx
  print_hex16
  println ''
  mov dx, [h2]
  xms 0Eh
  print 'handle info: '
  call report_info
  mov dx, [h2]
  xms 0Ah
  print 'free locked block: '
  call report
  mov dx, [h2]
  mov bx, 1
  xms 0Fh
  print 'reallocate locked block: '
  call report
  mov dx, [h2]
  xms 0Dh
  print 'unlock: '
  call report
  mov dx, [h2]
  xms 0Dh
  print 'unlock again: '
  call report

  println 'bad moves:'
  setmove 1023, [h1], 0, [h2], 0
  domove '  odd length: '
  setmove 2, [h2], 10002h, [h1], 0
  domove '  source offset past the end: '
  setmove 2, [h1], 0, [h2], 10002h
  domove '  destination offset past the end: '
  setmove 0FFFFFFFEh, [h1], 2, [h2], 0
  domove '  length overflow: '
  setmove 4, [h2], 0FFFEh, [h1], 0
  domove '  length past the end: '
  setmove 100h, 0, 0FFFFFFF0h, [h1], 0
  domove '  conventional source at FFFF:FFF0: '
  setmove 20h, [h1], 0, 0, 0FFFFFFFFh
  domove '  conventional destination at FFFF:FFFF: '
  setmove 2, 1234h, 0, [h1], 0
  domove '  unknown source handle: '
  setmove 2, [h1], 0, 1234h, 0
  domove '  unknown destination handle: '

  mov dx, 1234h
  xms 0Ah
  print 'free unknown handle: '
  call report
  mov dx, 1234h
  xms 0Eh
  print 'info of unknown handle: '
  call report
  xms 0C0h
  print 'unknown function: '
  call report
  mov dx, 8000
  xms 09h
  print 'allocate 8000K: '
  call report

  ; Allocate 1K blocks until the handles run out.
  xor cx, cx
  mov di, handles
.more:
  push cx
  mov dx, 1
  xms 09h
  pop cx
  test ax, ax
  jz .out
  mov [di], dx
  add di, 2
  inc cx
  cmp cx, 100
  jb .more
.out:
  print 'further handles: '
  push ax
  mov ax, cx
  print_dec16
  pop ax
  print ', then '
  call report
.release:
  jcxz .released
  sub di, 2
  mov dx, [di]
  push cx
  xms 0Ah
  pop cx
  dec cx
  jmp .release
.released:
  mov dx, [h1]
  xms 0Ah
  print 'free: '
  call report
  mov dx, [h2]
  xms 0Ah
  print 'free: '
  call report
  mov dx, [h2]
  xms 0Ah
  print 'free again: '
  call report
  call query_free
  exit 0

; Prints AX of a driver call, and the error code in BL when AX is 0.
report:
  push ax
  print 'AX='
  print_hex16
  test ax, ax
  jnz .done
  print ' BL='
  mov al, bl
  xor ah, ah
  print_hex16
.done:
  println ''
  pop ax
  ret

; Prints the answer of function 0Eh.
report_info:
  print 'AX='
  print_hex16
  print ' locks='
  mov al, bh
  xor ah, ah
  print_dec16
  print ' free handles='
  mov al, bl
  print_dec16
  print ' KiB='
  mov ax, dx
  print_dec16
  println ''
  ret

query_free:
  xms 08h
  print 'free: largest='
  print_dec16
  print 'K total='
  mov ax, dx
  print_dec16
  println 'K'
  ret

clear_buffers:
  mov di, buf2
  mov cx, 2048
  xor al, al
  rep stosb
  ret

; Compares 1024 bytes at DI with buf1.
compare:
  mov si, buf1
  mov cx, 1024
  repe cmpsb
  jne .differ
  println '  contents match'
  ret
.differ:
  println '  contents differ'
  ret

  dos_helpers

entry: dd 0
h1: dw 0
h2: dw 0
move: times 16 db 0
handles: times 100 dw 0
buf1: times 1024 db 0
buf2: times 1024 db 0
buf3: times 1024 db 0
