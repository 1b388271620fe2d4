; days: reads month numbers (1 to 12) until a 0 and prints the number of days
; of each month (February has 28).
; January's entry is in mailbox 09, so month m is in mailbox 08 + m.
.zem
.next   READ
        BZ done
        ADD before      ; the mailbox of the month's entry
        STA fetch       ; fetch becomes a LOAD from that mailbox
.fetch  LOAD 0
        PRINT
        B next
.done   STOP
.DC before 8
.DC jan 31
.DC feb 28
.DC mar 31
.DC apr 30
.DC may 31
.DC jun 30
.DC jul 31
.DC aug 31
.DC sep 30
.DC oct 31
.DC nov 30
.DC dec 31
.END
