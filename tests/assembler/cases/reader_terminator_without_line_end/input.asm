.zem
        STOP
.END