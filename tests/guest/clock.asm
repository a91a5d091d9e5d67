; output: CLOCK.COM
; Sets the date and time through INT 21h and reads them back through INT 21h and INT 1Ah,
; shows that invalid values get AL=FFh, lets the clock pass midnight, and flips the verify
; and break flags.
%include "dos.inc"
org 100h

; setdate YEAR, MONTH, DAY : INT 21h 2Bh, then prints AL.
%macro setdate 3
  %defstr ARG1 %1
  %defstr ARG2 %2
  %defstr ARG3 %3
  print {'set date ', ARG1, '-', ARG2, '-', ARG3, ': AL='}
  mov cx, %1
  mov dh, %2
  mov dl, %3
  mov ah, 2Bh
  int 21h
  call show_al
%endmacro

; settime HOUR, MINUTE, SECOND, HUNDREDTHS : INT 21h 2Dh, then prints AL.
%macro settime 4
  %defstr ARG1 %1
  %defstr ARG2 %2
  %defstr ARG3 %3
  %defstr ARG4 %4
  print {'set time ', ARG1, ':', ARG2, ':', ARG3, '.', ARG4, ': AL='}
  mov ch, %1
  mov cl, %2
  mov dh, %3
  mov dl, %4
  mov ah, 2Dh
  int 21h
  call show_al
%endmacro

start:
  setdate 2024, 2, 29
  call show_date
  setdate 2023, 2, 29
  setdate 1979, 12, 31
  setdate 2100, 1, 1
  setdate 2024, 13, 1
  setdate 2024, 4, 31
  setdate 2024, 1, 0
  call show_date

  settime 13, 45, 30, 50
  call show_time
  settime 24, 0, 0, 0
  settime 12, 60, 0, 0
  settime 12, 0, 60, 0
  settime 12, 0, 0, 100
  call show_time

  mov ah, 02h
  int 1Ah
  print 'INT 1Ah 02h: CX='
  mov ax, cx
  print_hex16
  println ''
  mov ah, 04h
  int 1Ah
  print 'INT 1Ah 04h: CX='
  mov ax, cx
  print_hex16
  print ' DX='
  mov ax, dx
  print_hex16
  println ''
  mov ah, 00h
  int 1Ah
  print 'INT 1Ah 00h: high word of the tick count='
  mov ax, cx
  print_hex16
  push es
  mov ax, 40h
  mov es, ax
  mov ax, [es:6Eh]
  pop es
  print ', at 0040:006Eh='
  print_hex16
  println ''

  ; The tick count in the BIOS data area moves on by itself, without any call.
  push es
  mov ax, 40h
  mov es, ax
  mov ax, [es:6Ch]
  mov si, 2000
  xor cx, cx
.spin:
  cmp ax, [es:6Ch]
  jne .moved
  loop .spin
  dec si
  jnz .spin
  pop es
  println 'the tick count at 0040:006Ch stands still'
  jmp .set_ticks
.moved:
  pop es
  println 'the tick count at 0040:006Ch moves on'
.set_ticks:
  ; Ticks for 12:00:01 through INT 1Ah 01h.
  mov cx, 000Ch
  mov dx, 006Bh
  mov ah, 01h
  int 1Ah
  call show_time

  ; A tenth of a second before midnight: wait for the date to move on.
  settime 23, 59, 59, 90
  mov si, 100
  xor bx, bx
.wait:
  mov ah, 2Ah
  int 21h
  cmp dl, 29
  jne .passed
  dec bx
  jnz .wait
  dec si
  jnz .wait
  println 'the date did not move on'
  jmp .flags
.passed:
  call show_date
  mov ah, 00h
  int 1Ah
  print 'midnight flag: '
  xor ah, ah
  print_dec16
  mov ah, 00h
  int 1Ah
  print ', then '
  xor ah, ah
  print_dec16
  println ''

.flags:
  mov ax, 2E01h
  int 21h
  mov ah, 54h
  int 21h
  print 'verify after 2E01h: '
  call show_al
  mov ax, 2E00h
  int 21h
  mov ah, 54h
  int 21h
  print 'verify after 2E00h: '
  call show_al
  mov ax, 3301h
  mov dl, 1
  int 21h
  mov ax, 3300h
  int 21h
  print 'break after 3301h DL=1: '
  mov al, dl
  call show_al
  mov ax, 3301h
  mov dl, 0
  int 21h
  mov ax, 3300h
  int 21h
  print 'break after 3301h DL=0: '
  mov al, dl
  call show_al
  exit 0

; Prints AL in hex and a line end.
show_al:
  push ax
  xor ah, ah
  print_hex16
  println ''
  pop ax
  ret


show_date:
  mov ah, 2Ah
  int 21h
  push ax
  print '  date '
  mov ax, cx
  print_dec16
  print '-'
  mov al, dh
  print_dec2
  print '-'
  mov al, dl
  print_dec2
  print ' weekday '
  pop ax
  xor ah, ah
  print_dec16
  println ''
  ret

; Prints the hour and minute of INT 21h 2Ch (the seconds move on while the test runs).
show_time:
  mov ah, 2Ch
  int 21h
  print '  time '
  mov al, ch
  print_dec2
  print ':'
  mov al, cl
  print_dec2
  println ''
  ret

  dos_helpers
