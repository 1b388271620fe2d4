.zem
        ADD
.END
