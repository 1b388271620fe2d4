; divide: reads a (0 or more) and b (1 or more) and prints a / b, then the remainder,
; taking b away from a as often as it goes.
.zem
        READ
        STO rest
        READ
        STO b
.loop   LOAD rest
        SUB b
        BP more         ; b goes into the rest once more
        LOAD quotient
        PRINT
        LOAD rest
        PRINT
        STOP
.more   STO rest
        LOAD quotient
        ADD one
        STO quotient
        B loop
.DC rest
.DC b
.DC quotient 0
.DC one 1
.END
