; output: PATCH.COM
; "PATCH n NAME text" writes the text (everything after the blank behind the name, up to
; the end of the command tail) over the bytes of the file NAME from byte n on, in place:
; the file keeps its size when the text ends within it. It prints only what fails.
%include "dos.inc"
%include "files.inc"
org 100h
  tail_number
  mov [offset], ax
  mov si, 81h
  mov di, name
  tail_word                 ; the number, read above
  mov di, name
  tail_word                 ; the name
  cmp byte [si], 0Dh
  je .no_text
  inc si                    ; the one blank behind the name
  mov [text], si
  mov di, si
.find_end:
  cmp byte [di], 0Dh
  je .found_end
  inc di
  jmp .find_end
.found_end:
  sub di, si
  mov [length], di
  mov ax, 3D01h
  mov dx, name
  int 21h
  jc .failed
  mov [handle], ax
  mov bx, ax
  mov ax, 4200h
  xor cx, cx
  mov dx, [offset]
  int 21h
  jc .failed
  mov ah, 40h
  mov bx, [handle]
  mov cx, [length]
  mov dx, [text]
  int 21h
  jc .failed
  mov ah, 3Eh
  mov bx, [handle]
  int 21h
  jc .failed
  exit 0
.no_text:
  println 'PATCH n NAME text'
  exit 1
.failed:
  result 'patch'
  exit 1

offset: dw 0
handle: dw 0
text: dw 0
length: dw 0
  dos_helpers
  file_helpers
name: times 128 db 0
