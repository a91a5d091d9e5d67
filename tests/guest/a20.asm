; output: A20.COM
; Drives the A20 gate through each of its doors (port 92h, the keyboard controller's
; output port and its DDh/DFh commands, the XMS driver's functions 03h-07h, INT 15h 2400h-
; 2402h) and after each step shows what the three ways of asking say about the gate and
; which byte FFFF:(x+10h) reaches: the byte at linear x (wrapped at 1 MiB) with A20 off,
; the one in the high memory area with it on.
%include "dos.inc"
org 100h

%macro xms 1
  mov ah, %1
  call far [entry]
%endmacro

; step 'label' : prints the label and the state after it.
%macro step 1
  print %1
  call show
%endmacro

start:
  ; x is the linear address of low_byte; FFFF:(x+10h) is x + 1 MiB.
  mov ax, cs
  mov dx, 16
  mul dx
  add ax, low_byte
  adc dx, 0
  test dx, dx
  jnz .too_high
  cmp ax, 0FFF0h
  jb .low_enough
.too_high:
  println 'program too high in memory'
  exit 1
.low_enough:
  add ax, 10h
  mov [high_offset], ax

  mov ax, 4300h
  int 2Fh
  cmp al, 80h
  jne .no_xms
  mov ax, 4310h
  int 2Fh
  mov [entry], bx
  mov [entry + 2], es
  push cs
  pop es
.no_xms:
  ; With A20 on (as the PC starts), a byte in the high memory area of our own.
  mov ax, 0FFFFh
  mov es, ax
  mov di, [high_offset]
  mov byte [es:di], 'H'
  push cs
  pop es
  step 'at start: '

  in al, 92h
  and al, 0FDh
  out 92h, al
  step 'port 92h bit 1 cleared: '
  in al, 92h
  or al, 02h
  out 92h, al
  step 'port 92h bit 1 set: '

  call wait_controller
  mov al, 0D1h
  out 64h, al
  call wait_controller
  mov al, 0DDh
  out 60h, al
  call wait_controller
  step 'controller output port DDh: '
  mov al, 0D1h
  out 64h, al
  call wait_controller
  mov al, 0DFh
  out 60h, al
  call wait_controller
  step 'controller output port DFh: '
  mov al, 0DDh
  out 64h, al
  step 'controller command DDh: '
  mov al, 0DFh
  out 64h, al
  step 'controller command DFh: '

  ; The wrapped byte written with A20 off lands at linear x, not in the HMA.
  mov ax, 2400h
  int 15h
  mov ax, 0FFFFh
  mov es, ax
  mov di, [high_offset]
  mov byte [es:di], 'W'
  push cs
  pop es
  step 'INT 15h 2400h, W written: '
  mov ax, 2401h
  int 15h
  step 'INT 15h 2401h: '
  print 'the byte at x: '
  mov dl, [low_byte]
  mov ah, 02h
  int 21h
  println ''
  mov byte [low_byte], 'L'

  cmp word [entry + 2], 0
  je .done
  xms 04h
  print 'XMS global disable: '
  call report
  step '  '
  xms 05h
  print 'XMS local enable: '
  call report
  step '  '
  xms 05h
  print 'XMS local enable: '
  call report
  step '  '
  xms 06h
  print 'XMS local disable: '
  call report
  step '  '
  xms 06h
  print 'XMS local disable: '
  call report
  step '  '
  xms 03h
  print 'XMS global enable: '
  call report
  step '  '
  xms 05h
  xms 04h
  print 'XMS global disable under a local enable: '
  call report
  step '  '
  xms 06h
  print 'XMS local disable: '
  call report
  step '  '
  mov al, 02h
  out 92h, al
  step 'port 92h bit 1 set: '
.done:
  exit 0

; Waits until the keyboard controller has taken the last byte (status bit 1 clear).
wait_controller:
  push ax
.busy:
  in al, 64h
  test al, 02h
  jnz .busy
  pop ax
  ret

; Prints the gate as port 92h, the controller's output port, INT 15h 2402h and XMS 07h
; see it, and the byte FFFF:(x+10h) reaches.
show:
  in al, 92h
  and al, 02h
  shr al, 1
  add al, '0'
  mov [port92_digit], al
  call wait_controller
  mov al, 0D0h
  out 64h, al
.wait_output:
  in al, 64h
  test al, 01h
  jz .wait_output
  in al, 60h
  and al, 02h
  shr al, 1
  add al, '0'
  mov [output_digit], al
  mov ax, 2402h
  int 15h
  add al, '0'
  mov [int15_digit], al
  mov byte [xms_digit], '-'
  cmp word [entry + 2], 0
  je .no_xms
  xms 07h
  add al, '0'
  mov [xms_digit], al
.no_xms:
  push es
  mov ax, 0FFFFh
  mov es, ax
  mov di, [high_offset]
  mov al, [es:di]
  pop es
  mov [seen_byte], al
  mov dx, gate_text
  mov ah, 09h
  int 21h
  ret

report:
  push ax
  print 'AX='
  print_hex16
  cmp ax, 1
  je .ok
  print ' BL='
  mov al, bl
  xor ah, ah
  print_hex16
.ok:
  println ''
  pop ax
  ret

  dos_helpers

entry: dd 0
high_offset: dw 0
low_byte: db 'L'
gate_text: db '92h='
port92_digit: db '? output='
output_digit: db '? 15h='
int15_digit: db '? XMS='
xms_digit: db '? sees '
seen_byte: db '?', 13, 10, '$'
