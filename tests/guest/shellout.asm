; output: SHELLOUT.COM
; Runs its command tail through the command interpreter that COMSPEC names in its
; environment, as "%COMSPEC% /C tail", then prints the shell's path, the EXEC result and
; the child's return code, and ends with return code 4. Ends with 255 when COMSPEC is not
; set or the EXEC fails.
%include "dos.inc"
org 100h
  keep_4k
  ; COMSPEC= in the environment: its value becomes the program path.
  mov es, [PSP_ENVIRONMENT]
  xor di, di
.entry:
  cmp byte [es:di], 0
  je .no_comspec
  mov si, comspec_name
  mov bx, di
.compare:
  lodsb
  test al, al
  jz .found
  cmp al, [es:bx]
  jne .skip
  inc bx
  jmp .compare
.skip:
  cmp byte [es:di], 0
  je .skipped
  inc di
  jmp .skip
.skipped:
  inc di
  jmp .entry
.found:
  mov di, path
.copy_path:
  mov al, [es:bx]
  mov [di], al
  inc bx
  inc di
  test al, al
  jnz .copy_path
  push cs
  pop es
  ; The child's tail: " /C" and then this program's own tail.
  mov di, tail + 1
  mov si, slash_c
  mov cx, slash_c_len
  rep movsb
  mov cl, [80h]
  xor ch, ch
  cmp cx, 120                     ; room for the " /C" in a tail of 127 bytes
  jbe .tail_fits
  mov cx, 120
.tail_fits:
  mov si, 81h
  rep movsb
  mov byte [di], 13
  mov ax, di
  sub ax, tail + 1
  mov [tail], al
  exec_child path, block
  jc .failed
  print 'back from '
  mov si, path
.show_path:
  lodsb
  test al, al
  jz .shown
  mov dl, al
  mov ah, 02h
  int 21h
  jmp .show_path
.shown:
  print ', return code '
  mov ah, 4Dh
  int 21h
  xor ah, ah
  print_dec16
  println ''
  exit 4
.failed:
  print 'EXEC failed, error '
  print_dec16
  println ''
  exit 255
.no_comspec:
  println 'no COMSPEC'
  exit 255

comspec_name: db 'COMSPEC=', 0
slash_c: db ' /C'
slash_c_len equ $ - slash_c
block: dw 0, tail, 0, 5Ch, 0, 6Ch, 0  ; environment, tail, FCB 1, FCB 2

  dos_helpers

path: times 128 db 0
tail: times 130 db 0
