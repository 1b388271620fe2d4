.zem
.a      STOP
.b      STOP
.a      STOP
.c      STOP
.t      STOP
.t      STOP
.t      STOP
.x      STOP
.y      STOP
.DC d 1
.DC d 2
.DC d 3
.DC x 4
.DC .y 5
.END
