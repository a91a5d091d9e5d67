; output: PROBE.COM
; Runs file-system operations named on its command line and prints each outcome, so that
; transcripts can try many paths. Commands are separated by ";":
;   o PATH      open for reading (3D00h), print up to 80 bytes of it, close
;   w PATH      open for writing (3D01h), write "W", close
;   c PATH      create (3Ch), write "new", close          n PATH   create new (5Bh)
;   d PATH      delete (41h)        m PATH  make directory (39h)   r PATH  remove it (3Ah)
;   k PATH      change directory (3Bh), then print the current directory (47h)
;   a PATH      attributes (4300h)  Ahh PATH  set attributes hh (4301h)
;   fhh PATTERN find first/next with search attribute hh: name, attribute, size
;   T PATTERN   find first (attribute 16h): the time and date words of the first match
;   t PATH      true name (60h)     e OLD NEW  rename (56h)
;   E OLD NEW   rename replacing an existing file (5601h)
;   s X         select drive X (0Eh) and print the current drive (19h)
; The exit code is 0.
%include "dos.inc"
%include "files.inc"
org 100h
  ; The tail as a 0-terminated string.
  mov cl, [80h]
  xor ch, ch
  mov si, 81h
  mov di, cmdbuf
  rep movsb
  mov byte [di], 0
  mov si, cmdbuf
next_cmd:
  call skip_blanks
  cmp byte [si], 0
  je done
  lodsb
  mov [op], al
  mov byte [attr], 0
  cmp al, 'f'
  je .hex
  cmp al, 'A'
  jne .path
.hex:
  call parse_hex2
  mov [attr], al
.path:
  call skip_blanks
  mov [path1], si
  call cut_word
  mov word [path2], 0
  cmp byte [op], 'e'
  je .second
  cmp byte [op], 'E'
  jne .go
.second:
  call skip_blanks
  mov [path2], si
  call cut_word
.go:
  ; Echo the command: op, attribute, path(s).
  mov dl, [op]
  mov ah, 02h
  int 21h
  cmp byte [op], 'f'
  je .echo_attr
  cmp byte [op], 'A'
  jne .echo_path
.echo_attr:
  mov al, [attr]
  call print_hex8
.echo_path:
  mov dl, ' '
  mov ah, 02h
  int 21h
  push si
  mov si, [path1]
  call print_asciiz
  cmp word [path2], 0
  je .echo_done
  mov dl, ' '
  mov ah, 02h
  int 21h
  mov si, [path2]
  call print_asciiz
.echo_done:
  pop si
  mov dl, ':'
  mov ah, 02h
  int 21h
  push si
  call dispatch
  pop si
  jmp next_cmd
done:
  exit 0

; Ends the word at SI (blank, ";" or end) with a 0 and leaves SI behind it.
cut_word:
.l:
  mov al, [si]
  test al, al
  jz .end0
  cmp al, ' '
  je .cut
  cmp al, ';'
  je .cut
  inc si
  jmp .l
.cut:
  mov byte [si], 0
  inc si
  ret
.end0:
  ret

skip_blanks:
.l:
  cmp byte [si], ' '
  je .s
  cmp byte [si], ';'
  je .s
  ret
.s:
  inc si
  jmp .l

parse_hex2:
  xor ah, ah
  mov cx, 2
.l:
  mov bl, [si]
  sub bl, '0'
  cmp bl, 9
  jbe .d
  sub bl, 7
.d:
  shl ah, 4
  or ah, bl
  inc si
  loop .l
  mov al, ah
  ret

dispatch:
  mov dx, [path1]
  mov al, [op]
  cmp al, 'o'
  je op_open
  cmp al, 'w'
  je op_write
  cmp al, 'c'
  je op_create
  cmp al, 'n'
  je op_create_new
  cmp al, 'd'
  je op_delete
  cmp al, 'm'
  je op_mkdir
  cmp al, 'r'
  je op_rmdir
  cmp al, 'k'
  je op_chdir
  cmp al, 'a'
  je op_attr
  cmp al, 'A'
  je op_set_attr
  cmp al, 'f'
  je op_find
  cmp al, 't'
  je op_truename
  cmp al, 'T'
  je op_find_time
  cmp al, 'e'
  je op_rename
  cmp al, 'E'
  je op_replace
  cmp al, 's'
  je op_select
  println ' unknown command'
  ret

op_open:
  mov ax, 3D00h
  int 21h
  jc .err
  mov bx, ax
  mov ah, 3Fh
  mov cx, 80
  mov dx, iobuf
  int 21h
  jc .err
  mov si, iobuf
  add si, ax
  mov byte [si], 0
  print ' ok ['
  mov si, iobuf
  call print_asciiz
  println ']'
  mov ah, 3Eh
  int 21h
  ret
.err:
  result ''
  ret

op_write:
  mov ax, 3D01h
  int 21h
  jc .err
  mov bx, ax
  mov ah, 40h
  mov cx, 1
  mov dx, wbyte
  int 21h
  pushf
  push ax
  mov ah, 3Eh
  int 21h
  pop ax
  popf
  result_ax ' write'
  ret
.err:
  result ''
  ret

op_create:
  mov ah, 3Ch
  jmp create_common
op_create_new:
  mov ah, 5Bh
create_common:
  xor cx, cx
  int 21h
  jc .err
  mov bx, ax
  mov ah, 40h
  mov cx, 3
  mov dx, newtext
  int 21h
  pushf
  push ax
  mov ah, 3Eh
  int 21h
  pop ax
  popf
  result_ax ' write'
  ret
.err:
  result ''
  ret

op_delete:
  mov ah, 41h
  int 21h
  result ''
  ret

op_mkdir:
  mov ah, 39h
  int 21h
  result ''
  ret

op_rmdir:
  mov ah, 3Ah
  int 21h
  result ''
  ret

op_chdir:
  mov ah, 3Bh
  int 21h
  jc .err
  mov ah, 47h
  xor dl, dl
  mov si, iobuf
  int 21h
  print ' ok \'
  mov si, iobuf
  call print_asciiz
  crlf
  ret
.err:
  result ''
  ret

op_attr:
  mov ax, 4300h
  int 21h
  jc .err
  print ' ok '
  mov al, cl
  call print_hex8
  crlf
  ret
.err:
  result ''
  ret

op_set_attr:
  mov ax, 4301h
  xor ch, ch
  mov cl, [attr]
  int 21h
  result ''
  ret

op_find:
  mov ah, 1Ah
  mov dx, dta
  int 21h
  mov ah, 4Eh
  xor ch, ch
  mov cl, [attr]
  mov dx, [path1]
  int 21h
  jc .end
  crlf
.entry:
  print '  '
  mov si, dta + 30
  call print_asciiz
  print ' '
  mov al, [dta + 21]
  call print_hex8
  print ' '
  mov ax, [dta + 26]
  mov dx, [dta + 28]
  call print_dec32
  crlf
  mov ah, 4Fh
  int 21h
  jnc .entry
  print '  end'
  jmp .code
.end:
  print ' err'
.code:
  print ' '
  print_dec16
  crlf
  ret

op_find_time:
  mov ah, 1Ah
  mov dx, dta
  int 21h
  mov ah, 4Eh
  mov cx, 16h
  mov dx, [path1]
  int 21h
  jc .err
  print ' ok time '
  mov ax, [dta + 22]
  print_hex16
  print ' date '
  mov ax, [dta + 24]
  print_hex16
  crlf
  ret
.err:
  result ''
  ret

op_truename:
  mov si, dx
  mov di, iobuf
  mov ah, 60h
  int 21h
  jc .err
  print ' ok '
  mov si, iobuf
  call print_asciiz
  crlf
  ret
.err:
  result ''
  ret

op_rename:
  mov di, [path2]
  push ds
  pop es
  mov ah, 56h
  int 21h
  result ''
  ret

op_replace:
  mov di, [path2]
  push ds
  pop es
  mov ax, 5601h
  int 21h
  result ''
  ret

op_select:
  mov si, dx
  mov dl, [si]
  and dl, 0DFh
  sub dl, 'A'
  mov ah, 0Eh
  int 21h
  mov ah, 19h
  int 21h
  print ' ok '
  mov dl, al
  add dl, 'A'
  mov ah, 02h
  int 21h
  crlf
  ret

  file_helpers
  dos_helpers

wbyte: db 'W'
newtext: db 'new'
op: db 0
attr: db 0
path1: dw 0
path2: dw 0
dta: times FIND_RECORD_SIZE db 0
cmdbuf: times 130 db 0
iobuf: times 130 db 0
