.zem
        STOP
.END
