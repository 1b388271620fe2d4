.zem
        STOP
        STOP
        STOP
.loop   STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
.far    STOP
        Load loop
        Load far
        load loop
.END
