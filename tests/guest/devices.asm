; output: DEVICES.COM
; Devices by name in any directory and with any extension, IOCTL device information and
; removable-media checks, the device chain from the list of lists, PRN output.
%include "dos.inc"
%include "files.inc"
org 100h
  mov si, names
.each:
  cmp byte [si], 0
  je .done
  mov dx, si
  push si
  mov ax, 3D02h
  int 21h
  jc .err
  mov bx, ax
  print 'open '
  call print_asciiz
  print ': info '
  mov ax, 4400h
  int 21h
  mov ax, dx
  print_hex16
  mov ax, 4406h
  int 21h
  print ' input '
  call print_hex8
  mov ax, 4407h
  int 21h
  print ' output '
  call print_hex8
  crlf
  mov ah, 3Eh
  int 21h
  jmp .next
.err:
  push ax
  pushf
  print 'open '
  call print_asciiz
  popf
  pop ax
  result ':'
.next:
  pop si
.skip:
  lodsb
  test al, al
  jnz .skip
  jmp .each
.done:

  ; Writing to NUL takes everything; reading gives nothing.
  mov ax, 3D02h
  mov dx, n_nul
  int 21h
  mov bx, ax
  mov ah, 40h
  mov cx, 5
  mov dx, text
  int 21h
  result_ax 'write 5 to NUL'
  mov ah, 3Fh
  mov cx, 5
  mov dx, buf
  int 21h
  result_ax 'read 5 from NUL'
  mov ah, 3Eh
  int 21h

  ; CON by name writes to the console; raw mode through 4401h.
  mov ax, 3D01h
  mov dx, n_con
  int 21h
  mov bx, ax
  mov ah, 40h
  mov cx, 16
  mov dx, con_text
  int 21h
  mov ax, 4401h
  mov dx, 0020h
  int 21h
  result 'set CON raw'
  mov ax, 4400h
  int 21h
  mov ax, dx
  result_ax 'info'
  mov ax, 4401h
  mov dx, 0120h
  int 21h
  result 'set with DH not 0'
  mov ah, 3Eh
  int 21h
  mov ax, 4401h
  mov bx, 0
  mov dx, 0
  int 21h

  ; PRN goes to the printer file when there is one.
  mov ax, 3D01h
  mov dx, n_lpt
  int 21h
  mov bx, ax
  mov ah, 40h
  mov cx, 5
  mov dx, text
  int 21h
  result_ax 'write 5 to LPT1'
  mov ah, 3Eh
  int 21h
  mov ah, 40h
  mov bx, 4
  mov cx, 2
  mov dx, crlf_text
  int 21h
  result_ax 'write 2 to handle 4 (PRN)'

  ; Removable media: AX 0 removable, 1 fixed.
  mov ax, 4408h
  mov bl, 0
  int 21h
  result_ax 'removable, default drive'
  mov ax, 4408h
  mov bl, 1
  int 21h
  result_ax 'removable, A:'
  mov ax, 4408h
  mov bl, 17
  int 21h
  result 'removable, Q:'
  mov ax, 4400h
  mov bx, 99
  int 21h
  result 'info of handle 99'
  mov ax, 44FFh
  mov bx, 1
  int 21h
  result 'IOCTL FFh'

  ; The device chain, from the NUL header in the list of lists.
  mov ah, 52h
  int 21h
  add bx, 22h
  print 'chain:'
.chain:
  cmp bx, 0FFFFh
  je .chain_end
  print ' '
  mov ax, [es:bx + 4]
  test ax, 8000h
  jz .block
  mov cx, 8
  mov si, bx
.ch:
  mov dl, [es:si + 10]
  cmp dl, ' '
  je .ch_end
  mov ah, 02h
  int 21h
  inc si
  loop .ch
.ch_end:
  jmp .link
.block:
  print '(block, '
  mov al, [es:bx + 10]
  xor ah, ah
  print_dec16
  print ' units)'
.link:
  les bx, [es:bx]
  jmp .chain
.chain_end:
  crlf
  exit 0

  file_helpers
  dos_helpers

names:
  db 'CON', 0
  db 'NUL', 0
  db 'nul.txt', 0
  db 'C:\SUB\NUL.DAT', 0
  db 'C:\NOSUCH\NUL', 0
  db 'AUX', 0
  db 'COM1', 0
  db 'PRN', 0
  db 'LPT1.DOC', 0
  db 'CLOCK$', 0
  db 'SUB\..\Con.', 0
  db 0
n_nul: db 'NUL', 0
n_con: db 'CON', 0
n_lpt: db 'LPT1', 0
text: db 'print'
crlf_text: db 13, 10
con_text: db 'written to CON', 13, 10, 0
buf: times 8 db 0
