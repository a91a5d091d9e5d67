; output: UNSERVED.COM
; Calls INT 21h functions the kernel does not serve, with known registers, for the log:
; a DOS function it lacks, a number that is no DOS function, and a subfunction it does not
; serve of a function it has. Prints the error each answers.
%include "dos.inc"
org 100h
  mov bx, 1111h
  mov cx, 2222h
  mov dx, 3333h
  mov si, 4444h
  mov di, 5555h
  mov bp, 6666h
  mov ax, 5F02h
  call try
  mov ax, 7300h
  call try
  mov ax, 5807h
  call try
  exit 0

; Calls INT 21h with AX and prints "AX=xxxx: error N" or "AX=xxxx: ok".
try:
  push ax
  int 21h
  pop dx
  pushf
  print 'AX='
  xchg ax, dx
  print_hex16
  xchg ax, dx
  popf
  jc .error
  println ': ok'
  mov dx, 3333h
  ret
.error:
  print ': error '
  print_dec16
  println ''
  mov dx, 3333h
  ret

  dos_helpers
