; countdown: reads a number n of 0 or more and prints n, n-1, ... down to 0.
.zem
        READ
.loop   PRINT
        SUB one
        BP loop         ; the positive light is on for zero too, so 0 is printed
        STOP
.DC one 1
.END
