#include "command_line.h"

parsed_command_line parseCommandLine(const QStringList& arguments) {
    parsed_command_line parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && (argument == u"--help" || argument == u"-h")) {
            parsed.help = true;
            return parsed;
        }
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (argument == u"--max-steps" || argument.startsWith(u"--max-steps="))) {
            QString value;
            if (argument == u"--max-steps") {
                if (i + 1 == arguments.size()) {
                    parsed.error = QStringLiteral("--max-steps needs a value");
                    return parsed;
                }
                value = arguments[++i];
            } else {
                value = argument.mid(qsizetype(sizeof("--max-steps=") - 1));
            }
            bool ok = false;
            const qulonglong steps = value.toULongLong(&ok);
            if (!ok || steps == 0) {
                parsed.error =
                    QStringLiteral("--max-steps needs a positive whole number, not \"%1\"")
                        .arg(value);
                return parsed;
            }
            parsed.info.maxSteps = steps;
            continue;
        }
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            parsed.error = QStringLiteral("unknown option %1").arg(argument);
            return parsed;
        }
        if (parsed.info.fileName) {
            parsed.error = QStringLiteral("only one FILE may be given");
            return parsed;
        }
        parsed.info.fileName = argument;
    }
    return parsed;
}
