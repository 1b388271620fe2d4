; sort: reads numbers (-250 to 249, at most 30) until a 0 and prints them from
; the smallest to the largest. They go into a table from base, mailbox 57 right
; behind the data, up to end, the mailbox after the last number. Each pass finds
; the smallest number left, prints it, and moves the table's last number into
; its place.
.zem
.read   READ
        BZ pass
        STO value
        LOAD end
        STA store       ; store becomes a STO to the end of the table
        LOAD value
.store  STO 0
        LOAD end
        ADD one
        STO end
        B read
.pass   LOAD end
        SUB base
        BZ done         ; no number left
        LOAD base
        STA first
        STO where       ; the first number is the smallest so far
.first  LOAD 0
        STO min
        LOAD base
        STO at
.scan   LOAD at
        ADD one
        STO at          ; the next number to compare
        SUB end
        BZ found        ; all compared
        LOAD at
        STA fetch
.fetch  LOAD 0
        SUB min
        BP scan         ; not smaller than min
        ADD min
        STO min
        LOAD at
        STO where
        B scan
.found  LOAD min
        PRINT
        LOAD end
        SUB one
        STO end         ; the table loses its last number
        STA last
.last   LOAD 0
        STO value
        LOAD where
        STA cross
        LOAD value
.cross  STO 0           ; which takes the place of the one printed
        B pass
.done   STOP
.DC value
.DC one 1
.DC end 57
.DC base 57
.DC min
.DC at
.DC where
.END
