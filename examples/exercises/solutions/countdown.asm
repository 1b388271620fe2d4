; countdown: reads n and prints n, n-1, ... down to 1; nothing when n is 0 or less.
.zem
        READ
.loop   BZ done         ; the lights are those of the READ or of the last SUB
        BP show
        B done          ; below 0
.show   PRINT
        SUB one
        B loop
.done   STOP
.DC one 1
.END
