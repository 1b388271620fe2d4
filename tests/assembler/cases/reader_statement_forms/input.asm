ADD                      ; before the header: never looked at
.zem
        READ
.loop
.loop   ADD
        ADD
        Stop
loop    ADD x
.l      LOAD x y
.DC
.DC a 1 2
 .DC b 5
        .END
.dup    STOP
.dup    STOP
.DC c abc
.END
        ADD              ; after the terminator: never looked at
