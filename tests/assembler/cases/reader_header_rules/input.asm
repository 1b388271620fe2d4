.Zem
 .zem
.END
