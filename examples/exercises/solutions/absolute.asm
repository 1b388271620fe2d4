; absolute: reads a number and prints its absolute value; -500 overflows.
.zem
        READ
        BP show         ; 0 or more: its own absolute value
        STO value
        SUB value       ; 0
        SUB value       ; -value
.show   PRINT
        STOP
.DC value
.END
