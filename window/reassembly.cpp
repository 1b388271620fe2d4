/*
 * Finds the source that belongs to a machine file, compares their ages, reads the source and
 * assembles it again. The paths all derive from the base that sourceFilesOf cuts from the machine
 * path, and an empty base means there is no source to look for. reassemble turns the assembler's
 * result and its error file into an outcome for the window.
 */
#include "reassembly.h"

#include <QFile>
#include <QFileInfo>

#include "assembly.h"
#include "source_lines.h"

bool source_files::hasSource() const {
    return !base.isEmpty() && QFileInfo(source()).isFile();
}

bool source_files::sourceNewer() const {
    const QFileInfo sourceInfo(source());
    const QFileInfo machineInfo(machine());
    // A missing file on either side gives false, as there is then nothing to compare.
    return sourceInfo.isFile() && machineInfo.isFile() &&
           sourceInfo.lastModified() > machineInfo.lastModified();
}

source_files sourceFilesOf(const QString& machinePath) {
    static const QString kMachineSuffix = QStringLiteral(".zem");
    source_files files;
    // The match is case-sensitive: "dir/prog.zem" gives "dir/prog", while a bare ".zem" leaves the
    // base empty.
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
    const QByteArray bytes = file.readAll();
    source_text source{bytes.toStdString(), {}};
    source.text = shownSourceText(source.bytes);
    return source;
}

assembly_outcome reassemble(const source_files& files, const std::optional<source_text>& source) {
    assembly_outcome outcome;
    const quorrel::file_result result =
        quorrel::assemble_files(QFile::encodeName(files.base).toStdString());
    outcome.writeError = QString::fromLocal8Bit(result.file_error.c_str());
    outcome.assembled = !result.failed && result.file_error.empty();
    if (result.failed) {
        QFile errors(files.errors());
        // An error file that cannot be opened counts as empty.
        const QByteArray errorFile =
            errors.open(QIODevice::ReadOnly) ? errors.readAll() : QByteArray();
        outcome.messages = assemblyMessages(
            std::string_view(errorFile.constData(), static_cast<std::size_t>(errorFile.size())),
            source ? std::string_view(source->bytes) : std::string_view(),
            QFileInfo(files.source()).fileName().toStdString(), *result.failed);
    }
    return outcome;
}
