; output: CORNERS.COM
; Sets mode 3 and writes straight into video memory as a program made for an 80x25 screen
; does: TOPLEFT at row 0, BOTTOMRIGHT ending in the last column of row 24; then prints the
; screen size from the BIOS data area on row 12 and waits for Esc.
%include "dos.inc"
org 100h
  mov ax, 0003h
  int 10h
  mov ax, 0B800h
  mov es, ax
  mov si, topleft
  xor di, di
  call put
  mov si, bottomright
  mov di, (24 * 80 + 69) * 2
  call put
  mov ah, 02h                ; cursor to row 12
  mov bh, 0
  mov dx, 0C00h
  int 10h
  print 'size '
  print_screen_size
wait_key:
  mov ah, 07h
  int 21h
  cmp al, 1Bh
  je done
  cmp al, 1Ah
  jne wait_key
done:
  exit 0

put:                         ; DS:SI (0-terminated) to ES:DI in light grey
  lodsb
  or al, al
  jz .end
  mov ah, 07h
  stosw
  jmp put
.end:
  ret

topleft: db 'TOPLEFT', 0
bottomright: db 'BOTTOMRIGHT', 0

  dos_helpers
