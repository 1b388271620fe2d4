; multiply: reads a and b (b of 0 or more) and prints a times b,
; adding a to the product b times.
.zem
        READ
        STO a
        READ
        STO count
.loop   LOAD count
        BZ done
        SUB one
        STO count
        LOAD product
        ADD a
        STO product
        B loop
.done   LOAD product
        PRINT
        STOP
.DC a
.DC count
.DC product 0
.DC one 1
.END
