; multiply: reads a and b (-499 to 499) and prints a times b. A negative b
; multiplies -a by -b instead, so that the loop counts down to 0.
.zem
        READ
        STO a
        READ
        STO count
        BP loop         ; b of 0 or more
        SUB count       ; 0
        SUB count       ; -b
        STO count
        LOAD a
        SUB a
        SUB a           ; -a, which overflows for -500 as the product does
        STO a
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
