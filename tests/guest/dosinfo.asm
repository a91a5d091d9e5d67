; output: DOSINFO.COM
; INT 21h 1Bh, 1Ch, 34h and 37h: allocation information of the default drive and of a
; drive by number (and an invalid one), the InDOS flag (clear while the program runs, set
; while a call is served, as the program's critical-error handler sees it during a create
; on the read-only drive D:, with the critical-error flag), and the switch character.
%include "dos.inc"
%include "files.inc"
org 100h
  mov ah, 1Bh
  int 21h
  call show_allocation
  mov ah, 1Ch
  mov dl, 3
  int 21h
  call show_allocation
  mov ah, 1Ch
  mov dl, 20
  int 21h
  print 'drive T: AL '
  call print_hex8
  crlf
  mov ah, 34h
  int 21h
  mov [indos], bx
  mov [indos + 2], es
  push cs
  pop es
  print 'InDOS while the program runs '
  les bx, [indos]
  mov al, [es:bx]
  call print_hex8
  print ', critical-error flag '
  mov al, [es:bx - 1]
  call print_hex8
  crlf
  ; The critical-error handler runs while DOS serves the create.
  push cs
  pop es
  mov ax, 2524h
  mov dx, handler24
  int 21h
  mov ah, 3Ch
  xor cx, cx
  mov dx, ro_name
  int 21h
  print 'InDOS seen from the critical-error handler '
  mov al, [seen]
  call print_hex8
  print ', critical-error flag '
  mov al, [seen_critical]
  call print_hex8
  crlf
  les bx, [indos]
  print 'after the call: InDOS '
  mov al, [es:bx]
  call print_hex8
  print ', critical-error flag '
  mov al, [es:bx - 1]
  call print_hex8
  push cs
  pop es
  crlf
  mov ax, 3700h
  int 21h
  print 'switch character '
  mov ah, 02h
  int 21h
  crlf
  exit 0

handler24:
  push ds
  push bx
  lds bx, [cs:indos]
  mov ah, [bx - 1]
  mov bl, [bx]
  mov [cs:seen], bl
  mov [cs:seen_critical], ah
  pop bx
  pop ds
  mov al, 3
  iret

; Shows AL sectors per cluster, CX bytes per sector, DX clusters and the media byte at
; DS:BX (DS is set back to the program's).
show_allocation:
  mov ah, [bx]
  push cs
  pop ds
  mov [media], ah
  push ax
  print 'sectors/cluster '
  xor ah, ah
  print_dec16
  print ', bytes/sector '
  mov ax, cx
  print_dec16
  print ', clusters '
  mov ax, dx
  print_dec16
  print ', media '
  mov al, [media]
  call print_hex8
  crlf
  pop ax
  ret

file_helpers
dos_helpers

indos dd 0
media db 0
ro_name db 'D:\NEW.TXT', 0
seen db 0FFh
seen_critical db 0FFh
