; countup: reads a number n and prints 1, 2, ... up to n (nothing for 0).
.zem
        READ
        STO left        ; how many numbers are still to be printed
.loop   LOAD left
        BZ done         ; none left
        SUB one
        STO left
        LOAD count      ; the number printed last
        ADD one
        STO count
        PRINT
        B loop
.done   STOP
.DC left
.DC count 0
.DC one 1
.END
