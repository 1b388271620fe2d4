#include "reassembly.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "assembly.h"
#include "diagnostics.h"
#include "source_lines.h"

namespace {

int lineOf(const std::vector<int>& lineOfMailbox, long mailbox) {
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= lineOfMailbox.size()) {
        return 0;
    }
    return lineOfMailbox[static_cast<std::size_t>(mailbox)];
}

// The words of a line's statement.
QStringList wordsOf(const QString& line) {
    return statementOf(line).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The last line (from 1) whose words begin with these; a duplicate is the later one.
int lastLineStartingWith(const QString& source, const QStringList& start) {
    const QStringList lines = source.split(u'\n');
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QStringList words = wordsOf(lines[i]);
        if (words.size() >= start.size() && words.mid(0, start.size()) == start) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

}  // namespace

bool source_files::hasSource() const {
    return !base.isEmpty() && QFileInfo(source()).isFile();
}

bool source_files::sourceNewer() const {
    const QFileInfo sourceInfo(source());
    const QFileInfo machineInfo(machine());
    return sourceInfo.isFile() && machineInfo.isFile() &&
           sourceInfo.lastModified() > machineInfo.lastModified();
}

source_files sourceFilesOf(const QString& machinePath) {
    static const QString kMachineSuffix = QStringLiteral(".zem");
    source_files files;
    if (machinePath.endsWith(kMachineSuffix) && machinePath.size() > kMachineSuffix.size()) {
        files.base = machinePath.chopped(kMachineSuffix.size());
    }
    return files;
}

std::optional<source_text> readSource(const source_files& files) {
    QFile file(files.source());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    source_text source{file.readAll(), {}};
    QString& text = source.text;
    text = QString::fromUtf8(source.bytes);
    // Lines end at a line feed; a carriage return before it belongs to no word.
    text.remove(u'\r');
    // The line end of the last line starts no line of its own.
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return source;
}

int messageLine(const QString& message, const QString& source,
                const std::vector<int>& lineOfMailbox) {
    static const QRegularExpression kOnLine(QStringLiteral(" on line (-?\\d+)"));
    static const QRegularExpression kDuplicate(
        QStringLiteral("^duplicate (jump|DC|DC and Jump) name : (.*)$"));
    if (const auto match = kOnLine.match(message); match.hasMatch()) {
        const long number = match.captured(1).toLong();
        if (message.startsWith(QStringLiteral("Too "))) {
            // The reader counts the source's lines from 0.
            return static_cast<int>(number) + 1;
        }
        if (message.contains(QStringLiteral(" value "))) {
            // The checker counts data rows from 1; row j is mailbox j.
            return lineOf(lineOfMailbox, number - 1);
        }
        // The code generator names the mailbox.
        return lineOf(lineOfMailbox, number);
    }
    if (const auto match = kDuplicate.match(message.trimmed()); match.hasMatch()) {
        const QString name = match.captured(2);
        if (match.captured(1) == QStringLiteral("jump")) {
            return lastLineStartingWith(source, {name});
        }
        return lastLineStartingWith(source, {QStringLiteral(".DC"), name});
    }
    return 0;
}

assembly_outcome reassemble(const source_files& files, const std::optional<source_text>& source) {
    assembly_outcome outcome;
    const quorrel::file_result result =
        quorrel::assemble_files(QFile::encodeName(files.base).toStdString());
    outcome.writeError = QString::fromLocal8Bit(result.file_error.c_str());
    outcome.assembled = !result.failed && result.file_error.empty();
    if (result.failed) {
        QFile errors(files.errors());
        static const source_text kUnread;
        const source_text& text = source ? *source : kUnread;
        // Which line each mailbox's statement stands on, for the messages that name a
        // mailbox or a data row.
        const std::vector<int> lineOfMailbox =
            source ? mailboxLines(source->bytes) : std::vector<int>();
        const std::vector<quorrel::diagnostic> diagnostics =
            quorrel::diagnose_text(std::string_view(text.bytes.constData(), text.bytes.size()));
        const std::string name = QFileInfo(files.source()).fileName().toStdString();
        if (errors.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(errors.readAll()).split(u'\n')) {
                if (line.trimmed().isEmpty()) {
                    continue;
                }
                assembly_message message{line, messageLine(line, text.text, lineOfMailbox), {}};
                for (const quorrel::diagnostic& found : diagnostics) {
                    if (message.line > 0 && found.line == message.line) {
                        message.detail +=
                            QString::fromStdString(quorrel::format_diagnostic(found, name, false));
                    }
                }
                message.detail = message.detail.trimmed();
                outcome.messages.push_back(std::move(message));
            }
        }
        if (outcome.messages.empty()) {
            // Without a word in the error file, the console's line says which stage failed.
            outcome.messages.push_back(
                {QString::fromStdString(quorrel::abort_line(*result.failed)).trimmed(), 0, {}});
        }
    }
    return outcome;
}
