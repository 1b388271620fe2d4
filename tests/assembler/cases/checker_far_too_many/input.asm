.zem
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
        STOP
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.DC v abc
.END
