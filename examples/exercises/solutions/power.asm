; power: reads a and b (both 0 or more) and prints a to the power b; a power
; above 499 overflows. Each of the b rounds multiplies the result by a, adding
; the result to a product a times.
.zem
        READ
        STO a
        READ
        STO b
.round  LOAD b
        BZ show
        SUB one
        STO b
        LOAD a
        STO times
        LOAD zero
        STO product
.add    LOAD times
        BZ next
        SUB one
        STO times
        LOAD product
        ADD result
        STO product
        B add
.next   LOAD product
        STO result
        B round
.show   LOAD result
        PRINT
        STOP
.DC a
.DC b
.DC times
.DC product
.DC result 1
.DC one 1
.DC zero 0
.END
