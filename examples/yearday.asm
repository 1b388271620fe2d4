; yearday: reads pairs of a month (1 to 12) and a day until a month of 0, and
; prints the day of the year of each (not in a leap year). It walks through the
; table of month lengths, adding the months before the given one to the day.
; The 24 instructions and 5 data items take mailboxes 00 to 28, so January's
; entry is in mailbox 29.
.zem
.next   READ            ; the month
        BZ done
        SUB one
        STO left        ; the months before it
        READ            ; the day
        STO total
        LOAD first
        STO address     ; the walk starts at January
.walk   LOAD left
        BZ show         ; no month left to add
        SUB one
        STO left
        LOAD address
        STA fetch       ; fetch becomes a LOAD from the month at address
        ADD one
        STO address     ; the month after it, for the next round
.fetch  LOAD 0
        ADD total
        STO total
        B walk
.show   LOAD total
        PRINT
        B next
.done   STOP
.DC one 1
.DC left
.DC total
.DC address
.DC first 29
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
