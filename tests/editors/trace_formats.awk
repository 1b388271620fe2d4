# Reads the format trace of kate-syntax-highlighter (--syntax-trace format, ANSI
# codes removed) for one source file and checks it against the table of
# expected classes. Variables:
#   names   the format names of the definition, separated by "|"
#   path    the file's path as the table writes it
#   clean   1 when no character of the file may have the format "Error"
# Input: the table, then the trace. Prints one line per failure and exits 1
# after any.
#
# The trace repeats each source line, then a line with a "|" at each column
# where a format starts, then lines that write each format's name below its
# "|", leftmost first, pushing a name that does not fit down to a later line.

BEGIN {
    count = split(names, known, "|")
    failed = 0
}

FNR == NR {
    if ($0 ~ /^[ \t]*(#|$)/ || $1 != path)
        next
    rows++
    row_line[rows] = $2 + 0
    row_word[rows] = $3
    row_class[rows] = $4
    next
}

function fail(message) {
    print path ": " message
    failed = 1
}

# The longest known name written at column c of text, or "".
function name_at(text, c,    i, best) {
    best = ""
    for (i = 1; i <= count; i++)
        if (substr(text, c, length(known[i])) == known[i] && length(known[i]) > length(best))
            best = known[i]
    return best
}

# Gives every character of the finished source line the format that starts at
# or before it.
function close_line(    c, current) {
    current = ""
    for (c = 1; c <= length(source[line]); c++) {
        if ((line, c) in starts)
            current = starts[line, c]
        format[line, c] = current
    }
}

state == "" || state == "source" {
    source[++line] = $0
    state = "markers"
    next
}

state == "markers" {
    waiting = 0
    for (c = 1; c <= length($0); c++)
        if (substr($0, c, 1) == "|")
            pending[++waiting] = c
    state = waiting ? "names" : "source"
    if (!waiting)
        fail("trace: no format marks under line " line)
    next
}

state == "names" {
    covered = 0
    left = 0
    for (i = 1; i <= waiting; i++) {
        c = pending[i]
        if (c <= covered || substr($0, c, 1) == "|") {
            still[++left] = c
            continue
        }
        name = name_at($0, c)
        if (name == "") {
            fail("trace: unknown format name at line " line ", column " c ": " substr($0, c))
            exit 1
        }
        gsub(/ /, "", name)
        starts[line, c] = name
        covered = c + length(name_at($0, c)) - 1
    }
    for (i = 1; i <= left; i++)
        pending[i] = still[i]
    waiting = left
    if (!waiting) {
        close_line()
        state = "source"
    }
}

END {
    if (failed)
        exit 1
    if (state != "source")
        fail("trace: cut short in line " line)
    for (r = 1; r <= rows; r++) {
        l = row_line[r]
        w = row_word[r]
        start = index(source[l], w)
        if (!start) {
            fail("line " l ": no \"" w "\"")
            continue
        }
        for (c = start; c < start + length(w); c++)
            if (format[l, c] != row_class[r]) {
                fail("line " l ", column " c ": \"" w "\" is " format[l, c] ", expected " row_class[r])
                break
            }
    }
    if (clean == 1)
        for (l = 1; l <= line; l++)
            for (c = 1; c <= length(source[l]); c++)
                if (format[l, c] == "Error") {
                    fail("line " l ", column " c ": shown as an error")
                    break
                }
    exit failed
}
