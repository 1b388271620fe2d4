; maximum: reads a list of numbers ended by 0 and prints the largest.
; An empty list prints 0. Keep the numbers between -250 and 249 so that
; their differences fit into the calculator.
.zem
        READ
        BZ done
        STO max
.next   READ
        BZ done
        STO value
        SUB max         ; value - max is 0 or more when value is the new maximum
        BP bigger
        B next
.bigger LOAD value
        STO max
        B next
.done   LOAD max
        PRINT
        STOP
.DC max 0
.DC value
.END
