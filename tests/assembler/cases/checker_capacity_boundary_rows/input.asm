.zem
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
.DC d0 1
.DC d1 1
.DC d2 1
.DC d3 1
.DC d4 1
.DC d5 1
.DC d6 1
.DC d7 1
.DC d8 1
.DC d9 x
.DC d10 y
.DC d11 y
.END
