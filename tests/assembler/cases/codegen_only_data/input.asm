.zem
.DC p 5
.DC q -1
.DC r
.END
