# The prompt's $D and $T show the weekday and date and the time in the country's format.
$ zorvane /K 'prompt [$D $T]'
< stdin
| exit

~ \[(Sun|Mon|Tue|Wed|Thu|Fri|Sat) \d\d-\d\d-\d{4} [ 1]\d:\d\d:\d\d(\.\d\d)?[ap]m\]exit

$ zorvane --country 49 /K 'prompt [$D $T]'
< stdin
| exit

~ \[(Sun|Mon|Tue|Wed|Thu|Fri|Sat) \d\d\.\d\d\.\d{4} [ 12]\d:\d\d:\d\d(,\d\d)?\]exit

