; output: COUNTRY.COM
; Prints the country information of INT 21h 38h and 65xxh, follows the far pointers of the
; tables to read entries, calls the case-map routine, switches the code page and the
; country, and shows the errors for unknown countries, code pages and info IDs.
%include "dos.inc"
org 100h

; showc 'label', OFFSET : prints the byte at buf+OFFSET as a quoted character.
%macro showc 2
  print %1
  mov al, [buf + %2]
  call quoted
%endmacro

; showb 'label', OFFSET : prints the byte at buf+OFFSET in decimal.
%macro showb 2
  print %1
  mov al, [buf + %2]
  xor ah, ah
  print_dec16
%endmacro

; call65 AL, BX, DX, CX : INT 21h 65h into buf.
%macro call65 4
  mov ax, 6500h | %1
  mov bx, %2
  mov dx, %3
  mov cx, %4
  mov di, buf
  int 21h
%endmacro

; entry INDEX : AL = entry INDEX of the table whose far pointer lies at buf+1 (the table's
; first word is its count, the entries follow it).
%macro entry 1
  push es
  les si, [buf + 1]
  mov al, [es:si + 2 + %1]
  pop es
%endmacro

start:
  ; INT 21h 38h, the current country.
  mov ax, 3800h
  mov dx, buf
  int 21h
  call save
  print '38h AL=0 call: '
  call show_saved
  print '38h: country='
  mov ax, bx
  print_dec16
  mov ax, [buf]
  print ' date format='
  print_dec16
  print ' currency='
  mov si, buf + 2
  call hex5
  showc ' thousands=', 7
  showc ' decimal=', 9
  showc ' date=', 11
  showc ' time=', 13
  println ''
  showb '  currency format=', 15
  showb ' digits=', 16
  showb ' time format=', 17
  showc ' list=', 22
  println ''
  ; The case-map routine at buf+18.
  mov ax, [buf + 18]
  mov [casemap], ax
  mov ax, [buf + 20]
  mov [casemap + 2], ax
  print '  case map: 81h->'
  mov al, 81h
  call far [casemap]
  call hex8
  print ' 84h->'
  mov al, 84h
  call far [casemap]
  call hex8
  print ' 61h->'
  mov al, 61h
  call far [casemap]
  call hex8
  println ''

  ; 6501h, the extended country information.
  call65 01h, 0FFFFh, 0FFFFh, 100
  call save
  print '6501h call: '
  call show_saved
  print '6501h: CX='
  mov ax, cx
  print_dec16
  showb ' id=', 0
  print ' size='
  mov ax, [buf + 1]
  print_dec16
  print ' country='
  mov ax, [buf + 3]
  print_dec16
  print ' code page='
  mov ax, [buf + 5]
  print_dec16
  print ' date format='
  mov ax, [buf + 7]
  print_dec16
  showc ' date=', 7 + 11
  showb ' time format=', 7 + 17
  println ''

  call tables

  ; Character, string and ASCIIZ upper-casing, and the yes/no answer.
  mov ax, 6520h
  mov dl, 'a'
  int 21h
  print '6520h: a->'
  mov al, dl
  call hex8
  mov ax, 6520h
  mov dl, 87h
  int 21h
  print ' 87h->'
  mov al, dl
  call hex8
  println ''
  mov ax, 6521h
  mov dx, text
  mov cx, 4
  int 21h
  print '6521h (4 bytes of "ab", 84h, "c"):'
  mov si, text
  mov cx, 5
.text:
  print ' '
  lodsb
  call hex8
  loop .text
  println ''
  mov ax, 6522h
  mov dx, word_text
  int 21h
  print '6522h: '
  mov dx, word_text
  call asciiz
  println ''
  print '6523h: y='
  mov dl, 'y'
  call yes_no
  print ' j='
  mov dl, 'j'
  call yes_no
  print ' n='
  mov dl, 'n'
  call yes_no
  println ''

  ; The code page: read, switch to 850 and back, refuse an unsupported one.
  mov ax, 6601h
  int 21h
  call save
  print '6601h call: '
  call show_saved
  print '6601h: active='
  mov ax, bx
  print_dec16
  print ' system='
  mov ax, dx
  print_dec16
  println ''
  mov ax, 6602h
  mov bx, 850
  int 21h
  call save
  print '6602h 850: '
  call show_saved
  mov ax, 6601h
  int 21h
  print '  active='
  mov ax, bx
  print_dec16
  call65 02h, 0FFFFh, 0FFFFh, 5
  print ' upper-case 83h->'
  entry 3
  call hex8
  mov al, 83h
  call far [casemap]
  print ' case map 83h->'
  call hex8
  println ''
  mov ax, 6602h
  mov bx, 852
  int 21h
  call save
  print '6602h 852: '
  call show_saved
  mov ax, 6602h
  mov bx, 437
  int 21h

  ; Other countries, and errors.
  mov ax, 38FFh
  mov bx, 49
  mov dx, buf
  int 21h
  call save
  print '38h BX=49: '
  call show_saved
  print '  country='
  mov ax, bx
  print_dec16
  print ' date format='
  mov ax, [buf]
  print_dec16
  println ''
  mov ax, 3863h
  mov dx, buf
  int 21h
  call save
  print '38h 99: '
  call show_saved
  call65 01h, 0FFFFh, 7, 41
  call save
  print '6501h country 7: '
  call show_saved
  call65 01h, 852, 0FFFFh, 41
  call save
  print '6501h code page 852: '
  call show_saved
  call65 08h, 0FFFFh, 0FFFFh, 41
  call save
  print '6508h: '
  call show_saved
  call65 01h, 0FFFFh, 0FFFFh, 4
  call save
  print '6501h CX=4: '
  call show_saved
  call65 01h, 0FFFFh, 0FFFFh, 10
  call save
  print '6501h CX=10: '
  call show_saved
  print '  CX='
  mov ax, cx
  print_dec16
  println ''
  mov ax, 382Ch
  mov dx, 0FFFFh
  int 21h
  call save
  print 'set country 44: '
  call show_saved
  mov ax, 3800h
  mov dx, buf
  int 21h
  print '  country now '
  mov ax, bx
  print_dec16
  println ''
  mov ax, 3807h
  mov dx, 0FFFFh
  int 21h
  call save
  print 'set country 7: '
  call show_saved
  exit 0

; The table functions 6502h-6507h for the current country and code page.
tables:
  call65 02h, 0FFFFh, 0FFFFh, 5
  print '6502h: '
  call show_pointer
  print ' 81h->'
  entry 1
  call hex8
  print ' 84h->'
  entry 4
  call hex8
  print ' A4h->'
  entry 24h
  call hex8
  print ' 83h->'
  entry 3
  call hex8
  println ''
  call65 03h, 0FFFFh, 0FFFFh, 5
  print '6503h: '
  call show_pointer
  print ' 41h->'
  entry 41h
  call hex8
  print ' 9Ah->'
  entry 9Ah
  call hex8
  println ''
  call65 04h, 0FFFFh, 0FFFFh, 5
  print '6504h: '
  call show_pointer
  print ' 94h->'
  entry 14h
  call hex8
  println ''
  call65 05h, 0FFFFh, 0FFFFh, 5
  print '6505h: '
  call show_pointer
  push es
  les si, [buf + 1]
  print ' low='
  mov al, [es:si + 3]
  call hex8
  print ' high='
  mov al, [es:si + 4]
  call hex8
  print ' excluded='
  mov al, [es:si + 6]
  call hex8
  print '-'
  mov al, [es:si + 7]
  call hex8
  print ' terminators='
  mov cl, [es:si + 9]
  xor ch, ch
  add si, 10
.term:
  mov dl, [es:si]
  mov ah, 02h
  int 21h
  inc si
  loop .term
  pop es
  println ''
  call65 06h, 0FFFFh, 0FFFFh, 5
  print '6506h: '
  call show_pointer
  print ' a->'
  entry 'a'
  call hex8
  print ' A->'
  entry 'A'
  call hex8
  print ' 82h->'
  entry 82h
  call hex8
  print ' 7Ah->'
  entry 7Ah
  call hex8
  println ''
  call65 07h, 0FFFFh, 0FFFFh, 5
  print '6507h: '
  call show_pointer
  println ''
  ret

; After a 65xxh table call: the result, the info ID and the table's first word.
show_pointer:
  jc .failed
  print 'id='
  mov al, [buf]
  call hex8
  print ' CX='
  mov ax, cx
  print_dec16
  print ' count='
  push es
  les si, [buf + 1]
  mov ax, [es:si]
  pop es
  print_dec16
  ret
.failed:
  print 'CF=1 AX='
  print_hex16
  ret

; Keeps CF and AX of the call just made (CALL leaves the flags alone).
save:
  mov [saved_ax], ax
  mov byte [saved_cf], 0
  jnc .ok
  mov byte [saved_cf], 1
.ok:
  ret

; Prints what save kept: "ok" or "CF=1 AX=xxxx", and a line end.
show_saved:
  push ax
  cmp byte [saved_cf], 0
  jne .failed
  println 'ok'
  pop ax
  ret
.failed:
  print 'CF=1 AX='
  mov ax, [saved_ax]
  print_hex16
  println ''
  pop ax
  ret

; 6523h for DL; prints AX.
yes_no:
  mov ax, 6523h
  int 21h
  print_dec16
  ret

; Prints AL as two hex digits.
hex8:
  push ax
  push cx
  mov cx, 2
  mov ah, al
.digit:
  rol ah, 4
  mov dl, ah
  and dl, 0Fh
  add dl, '0'
  cmp dl, '9'
  jbe .put
  add dl, 7
.put:
  push ax
  mov ah, 02h
  int 21h
  pop ax
  loop .digit
  pop cx
  pop ax
  ret

; Prints the 5 bytes at SI in hex.
hex5:
  mov cx, 5
.next:
  lodsb
  call hex8
  loop .next
  ret

; Prints AL in quotes, or its hex value when it is a control character.
quoted:
  cmp al, 20h
  jb .hex
  push ax
  mov dl, "'"
  mov ah, 02h
  int 21h
  pop ax
  mov dl, al
  mov ah, 02h
  int 21h
  mov dl, "'"
  int 21h
  ret
.hex:
  call hex8
  ret

; Prints the ASCIIZ string at DX.
asciiz:
  mov si, dx
.char:
  lodsb
  test al, al
  jz .end
  mov dl, al
  mov ah, 02h
  int 21h
  jmp .char
.end:
  ret

  dos_helpers

saved_ax: dw 0
saved_cf: db 0
casemap: dd 0
text: db 'ab', 84h, 'c', 'd'
word_text: db 'Zorvane rules', 0
buf: times 100 db 0
