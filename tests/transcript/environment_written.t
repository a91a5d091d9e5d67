# A program that writes its parent's environment block itself: the shell's lookups and SETs that follow see the new bytes, with few variables and with many (a second NEW= makes the name a duplicate, which a lookup does not take).
$ cp @GUEST@/ENVPOKE.COM envpoke.com
< file poke.bat
| @echo off
| set POKE=abc
| set OLD=1
| envpoke
| echo [%POKE%] [%OLD%] [%NEW%]
| set NEW=2
| set old=3
| set
| for %%v in (01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20) do set A%%v=x
| for %%v in (01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20) do set B%%v=y
| for %%v in (01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20) do set C%%v=z
| set POKE=def
| echo [%POKE%] [%A07%] [%C20%]
| set OLD=4
| envpoke
| echo [%POKE%] [%OLD%] [%NEW%] [%B13%]
| set new=5
| echo [%NEW%]
| set NEW=
| echo [%NEW%]
$ zorvane /E:8000 /C poke.bat
value changed
name changed
[Zbc] [] [1]
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
POKE=Zbc
NEW=2
OLD=3
[def] [x] [z]
value changed
name changed
[Zef] [] [] [y]
[]
[4]
