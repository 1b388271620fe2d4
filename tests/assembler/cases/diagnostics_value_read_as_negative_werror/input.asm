; 500 to 999 are what the machine reads as -500 to -1
.zem
        LOAD big
        ADD limit
        ADD neg
        ADD pos
        PRINT
        STOP
.DC big 600
.DC limit 500
.DC neg -400                    ; written as meant
.DC pos 499                     ; the largest positive value
.END
