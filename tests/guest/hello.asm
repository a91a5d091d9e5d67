; output: HELLO.COM
; Prints a greeting, then its command tail byte by byte, and ends with return code 7.
%include "dos.inc"
org 100h
  println 'Hello from DOS!'
  print_tail
  exit 7
