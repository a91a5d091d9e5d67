# Country information through INT 21h 38h and 65xxh for the chosen country and code page: the country block, the tables behind the far pointers, the case-map routine, code-page and country switches, and the errors for unknown countries, code pages and info IDs.
$ zorvane --drive C=@GUEST@ --shell 'C:\COUNTRY.COM'
38h AL=0 call: ok
38h: country=1 date format=0 currency=2400000000 thousands=',' decimal='.' date='-' time=':'
  currency format=0 digits=2 time format=0 list=','
  case map: 81h->9A 84h->8E 61h->61
6501h call: ok
6501h: CX=41 id=1 size=38 country=1 code page=437 date format=0 date='-' time format=0
6502h: id=02 CX=5 count=128 81h->9A 84h->8E A4h->A5 83h->41
6503h: id=03 CX=5 count=256 41h->61 9Ah->81
6504h: id=04 CX=5 count=128 94h->99
6505h: id=05 CX=5 count=22 low=00 high=FF excluded=00-20 terminators=."/\[]:|<>+=;,
6506h: id=06 CX=5 count=256 a->41 A->41 82h->45 7Ah->5A
6507h: id=07 CX=5 count=0
6520h: a->41 87h->80
6521h (4 bytes of "ab", 84h, "c"): 41 42 8E 43 64
6522h: ZORVANE RULES
6523h: y=1 j=2 n=0
6601h call: ok
6601h: active=437 system=437
6602h 850: ok
  active=850 upper-case 83h->B6 case map 83h->B6
6602h 852: CF=1 AX=0002
38h BX=49: ok
  country=49 date format=1
38h 99: CF=1 AX=0002
6501h country 7: CF=1 AX=0002
6501h code page 852: CF=1 AX=0002
6508h: CF=1 AX=0001
6501h CX=4: CF=1 AX=0001
6501h CX=10: ok
  CX=10
set country 44: ok
  country now 44
set country 7: CF=1 AX=0002
$ zorvane --drive C=@GUEST@ --country 49 --shell 'C:\COUNTRY.COM'
38h AL=0 call: ok
38h: country=49 date format=1 currency=444D000000 thousands='.' decimal=',' date='.' time=':'
  currency format=3 digits=2 time format=1 list=';'
  case map: 81h->9A 84h->8E 61h->61
6501h call: ok
6501h: CX=41 id=1 size=38 country=49 code page=437 date format=1 date='.' time format=1
6502h: id=02 CX=5 count=128 81h->9A 84h->8E A4h->A5 83h->41
6503h: id=03 CX=5 count=256 41h->61 9Ah->81
6504h: id=04 CX=5 count=128 94h->99
6505h: id=05 CX=5 count=22 low=00 high=FF excluded=00-20 terminators=."/\[]:|<>+=;,
6506h: id=06 CX=5 count=256 a->41 A->41 82h->45 7Ah->5A
6507h: id=07 CX=5 count=0
6520h: a->41 87h->80
6521h (4 bytes of "ab", 84h, "c"): 41 42 8E 43 64
6522h: ZORVANE RULES
6523h: y=2 j=1 n=0
6601h call: ok
6601h: active=437 system=437
6602h 850: ok
  active=850 upper-case 83h->B6 case map 83h->B6
6602h 852: CF=1 AX=0002
38h BX=49: ok
  country=49 date format=1
38h 99: CF=1 AX=0002
6501h country 7: CF=1 AX=0002
6501h code page 852: CF=1 AX=0002
6508h: CF=1 AX=0001
6501h CX=4: CF=1 AX=0001
6501h CX=10: ok
  CX=10
set country 44: ok
  country now 44
set country 7: CF=1 AX=0002
$ zorvane --drive C=@GUEST@ --country 81 --shell 'C:\COUNTRY.COM'
38h AL=0 call: ok
38h: country=81 date format=2 currency=5C00000000 thousands=',' decimal='.' date='-' time=':'
  currency format=0 digits=0 time format=1 list=','
  case map: 81h->9A 84h->8E 61h->61
6501h call: ok
6501h: CX=41 id=1 size=38 country=81 code page=437 date format=2 date='-' time format=1
6502h: id=02 CX=5 count=128 81h->9A 84h->8E A4h->A5 83h->41
6503h: id=03 CX=5 count=256 41h->61 9Ah->81
6504h: id=04 CX=5 count=128 94h->99
6505h: id=05 CX=5 count=22 low=00 high=FF excluded=00-20 terminators=."/\[]:|<>+=;,
6506h: id=06 CX=5 count=256 a->41 A->41 82h->45 7Ah->5A
6507h: id=07 CX=5 count=0
6520h: a->41 87h->80
6521h (4 bytes of "ab", 84h, "c"): 41 42 8E 43 64
6522h: ZORVANE RULES
6523h: y=1 j=2 n=0
6601h call: ok
6601h: active=437 system=437
6602h 850: ok
  active=850 upper-case 83h->B6 case map 83h->B6
6602h 852: CF=1 AX=0002
38h BX=49: ok
  country=49 date format=1
38h 99: CF=1 AX=0002
6501h country 7: CF=1 AX=0002
6501h code page 852: CF=1 AX=0002
6508h: CF=1 AX=0001
6501h CX=4: CF=1 AX=0001
6501h CX=10: ok
  CX=10
set country 44: ok
  country now 44
set country 7: CF=1 AX=0002
$ zorvane --drive C=@GUEST@ --country 44 --codepage 850 --shell 'C:\COUNTRY.COM'
38h AL=0 call: ok
38h: country=44 date format=1 currency=9C00000000 thousands=',' decimal='.' date='/' time=':'
  currency format=0 digits=2 time format=1 list=','
  case map: 81h->9A 84h->8E 61h->61
6501h call: ok
6501h: CX=41 id=1 size=38 country=44 code page=850 date format=1 date='/' time format=1
6502h: id=02 CX=5 count=128 81h->9A 84h->8E A4h->A5 83h->B6
6503h: id=03 CX=5 count=256 41h->61 9Ah->81
6504h: id=04 CX=5 count=128 94h->99
6505h: id=05 CX=5 count=22 low=00 high=FF excluded=00-20 terminators=."/\[]:|<>+=;,
6506h: id=06 CX=5 count=256 a->41 A->41 82h->45 7Ah->5A
6507h: id=07 CX=5 count=0
6520h: a->41 87h->80
6521h (4 bytes of "ab", 84h, "c"): 41 42 8E 43 64
6522h: ZORVANE RULES
6523h: y=1 j=2 n=0
6601h call: ok
6601h: active=850 system=850
6602h 850: ok
  active=850 upper-case 83h->B6 case map 83h->B6
6602h 852: CF=1 AX=0002
38h BX=49: ok
  country=49 date format=1
38h 99: CF=1 AX=0002
6501h country 7: CF=1 AX=0002
6501h code page 852: CF=1 AX=0002
6508h: CF=1 AX=0001
6501h CX=4: CF=1 AX=0001
6501h CX=10: ok
  CX=10
set country 44: ok
  country now 44
set country 7: CF=1 AX=0002
# Countries and code pages without tables are refused at start.
$ zorvane --country 7
zorvane: --country: unknown country code '7' (known: 1, 33, 44, 49, 81)
? exit 2
$ zorvane --codepage 852
zorvane: --codepage: unsupported code page '852' (known: 437, 850)
? exit 2
