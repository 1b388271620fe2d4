/*
 * Builds the status bar's sentences by filling the placeholders of fixed texts. A halt names the
 * source line in place of the mailbox when a place is given, while the stopped and stepped-back
 * texts keep the mailbox and add the line. An empty string means there is nothing to say, for a
 * file that was not loaded or a halt without a text.
 */
#include "status_texts.h"

#include <QLocale>
#include <QStringList>

#include "messages.h"
#include "resource.h"
#include "row_format.h"

namespace {

QString mailboxText(int mailbox) {
    return QString::fromStdString(mailboxNumber(mailbox));
}

// The noun comes as exactly two forms, singular then plural; an array of another length does not
// compile.
QString fileText(const file_status& file, const char* const (&noun)[2]) {
    switch (file.kind) {
        case file_status::state::none:
            return {};
        case file_status::state::empty:
            return QString::fromUtf8(kEmptyFile).arg(file.name);
        case file_status::state::illegal:
            return QString::fromUtf8(kIllegalInboxFile).arg(file.name);
        case file_status::state::loaded:
            break;
    }
    // All arguments go in with one call, so a file name that contains "%2" is not taken for a
    // placeholder. A count of 1 picks the first noun, 0 and 2 the second.
    return QString::fromUtf8(kFileSize).arg(file.name,
                                            countText(static_cast<std::uint64_t>(file.count)),
                                            QString::fromUtf8(noun[file.count == 1 ? 0 : 1]));
}

QString atLine(const source_place& place) {
    return QString::fromUtf8(kAtLine).arg(QString::number(place.line), place.text);
}

// Gives nullptr for a kind that has no text, which haltStatus() must test before building a
// string.
const char* haltName(halt kind) {
    switch (kind) {
        case halt::programDone:
            return kHaltProgramDone;
        case halt::invalidInstruction:
            return kHaltInvalidInstruction;
        case halt::calculatorOverflow:
            return kHaltCalculatorOverflow;
        case halt::inboxEmpty:
            return kHaltInboxEmpty;
        case halt::instructionLimit:
            return kHaltInstructionLimit;
        default:
            return nullptr;
    }
}

}  // namespace

QString filesStatus(const file_status& machineFile, const file_status& inboxFile) {
    QStringList parts;
    for (const QString& part :
         {fileText(machineFile, kMailboxNoun), fileText(inboxFile, kValueNoun)}) {
        // Skipping empty parts keeps the separator strictly between two texts.
        if (!part.isEmpty()) {
            parts.push_back(part);
        }
    }
    return parts.join(QString::fromUtf8(kFilesSeparator));
}

QString countText(std::uint64_t count) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(static_cast<qulonglong>(count));
}

QString haltStatus(halt kind, int mailbox, const std::optional<source_place>& place) {
    const char* name = haltName(kind);
    if (name == nullptr) {
        return {};
    }
    if (place) {
        return QString::fromUtf8(name) + atLine(*place);
    }
    return QString::fromUtf8(kHaltAtMailbox).arg(QString::fromUtf8(name), mailboxText(mailbox));
}

QString stoppedStatus(int mailbox, const std::optional<source_place>& place) {
    const QString stopped = QString::fromStdString(messages::stoppedBefore(mailbox));
    return place ? stopped + atLine(*place) : stopped;
}

QString backStatus(int mailbox, const std::optional<source_place>& place) {
    const QString back = QString::fromUtf8(kBackBefore).arg(mailboxText(mailbox));
    return place ? back + atLine(*place) : back;
}
