.zem
        STOP