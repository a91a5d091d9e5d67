# The virtual clock: DOS date and time set and read back, invalid values refused with AL=FFh, INT 1Ah reading the same clock, midnight passing, and the verify and break flags.
$ zorvane --drive C=@GUEST@ --shell 'C:\CLOCK.COM'
set date 2024-2-29: AL=0000
  date 2024-02-29 weekday 4
set date 2023-2-29: AL=00FF
set date 1979-12-31: AL=00FF
set date 2100-1-1: AL=00FF
set date 2024-13-1: AL=00FF
set date 2024-4-31: AL=00FF
set date 2024-1-0: AL=00FF
  date 2024-02-29 weekday 4
set time 13:45:30.50: AL=0000
  time 13:45
set time 24:0:0.0: AL=00FF
set time 12:60:0.0: AL=00FF
set time 12:0:60.0: AL=00FF
set time 12:0:0.100: AL=00FF
  time 13:45
INT 1Ah 02h: CX=1345
INT 1Ah 04h: CX=2024 DX=0229
INT 1Ah 00h: high word of the tick count=000D, at 0040:006Eh=000D
the tick count at 0040:006Ch moves on
  time 12:00
set time 23:59:59.90: AL=0000
  date 2024-03-01 weekday 5
midnight flag: 1, then 0
verify after 2E01h: 0001
verify after 2E00h: 0000
break after 3301h DL=1: 0001
break after 3301h DL=0: 0000
# The clock starts at the host's local date, and setting it in one run leaves the host's clock alone.
$ zorvane --drive C=@GUEST@ --shell 'C:\TODAY.COM' | grep -cx "$(date +%Y-%m-%d)"
1
$ zorvane --drive C=@GUEST@ --shell 'C:\CLOCK.COM' >/dev/null; zorvane --drive C=@GUEST@ --shell 'C:\TODAY.COM' | grep -cx "$(date +%Y-%m-%d)"
1
