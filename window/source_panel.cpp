/*
 * Shows a read-only source beside a painted margin, with an error list whose entries lead to their
 * lines. Lines count from 1 here and text blocks from 0, so the view converts at each lookup. The
 * margin widget keeps no state: it hands painting to the view and turns a click into the view's
 * signal, which the panel passes on as its own. Setting a source wipes the marks, the mailbox map
 * and the breakpoints, so these have to be set after it.
 */
#include "source_panel.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <ranges>

#include "framework/change_marks.h"
#include "resource.h"
#include "row_format.h"
#include "session_texts.h"

namespace {

constexpr int kLeastColumns = 24;
// The text width the size hint starts from, so a source of short lines still asks for this much.
constexpr int kShownColumns = 40;
// As wide as the longest line asks, up to this.
constexpr int kWidestColumns = 80;
// Where an entry of the error list keeps its column; its line is in Qt::UserRole.
constexpr int kColumnRole = Qt::UserRole + 1;

}  // namespace

// The strip left of the text. It is a child of the view, not of the viewport, and lies in the room
// that layoutMargin() keeps free.
class source_margin final : public QWidget {
  public:
    explicit source_margin(source_view* view) : QWidget(view), m_view(view) {
        setObjectName(QStringLiteral("sourceMargin"));
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override { return {m_view->marginWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { m_view->paintMargin(event); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // Margin and viewport begin at the same height, so y needs no conversion. A click
            // below the last line gives 0 and emits nothing.
            if (const int line = m_view->lineAt(event->position().toPoint().y()); line > 0) {
                emit m_view->marginClicked(line);
            }
        }
        // Accepted for every button, so that the press does not travel on to the view, which is
        // the margin's parent.
        event->accept();
    }

  private:
    source_view* m_view;
};

source_view::source_view(QWidget* parent)
    : QPlainTextEdit(parent), m_margin(new source_margin(this)) {
    setObjectName(QStringLiteral("sourceView"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &source_view::layoutMargin);
    // This signal reports both scrolling and repainting of the text, which keeps the margin in
    // step with it.
    connect(this, &QPlainTextEdit::updateRequest, this, &source_view::updateMargin);
    layoutMargin();
}

void source_view::setSource(const QString& text) {
    // Old line numbers mean nothing in the new text. They go before setPlainText(), which can
    // change the block count and so call layoutMargin(), whose width depends on the mailbox map.
    m_currentLine = 0;
    m_chosenLine = 0;
    m_mailboxes.clear();
    m_breakpoints.clear();
    setPlainText(text);
    updateSelections();
    // The panel asks for room by the lines it holds.
    updateGeometry();
}

void source_view::setLineMailboxes(std::vector<int> mailboxes) {
    m_mailboxes = std::move(mailboxes);
    // The margin has a mailbox column only when some line fills a mailbox, so a new map can change
    // its width.
    layoutMargin();
}

int source_view::mailboxOfLine(int line) const {
    if (line < 1 || static_cast<std::size_t>(line) > m_mailboxes.size()) {
        return -1;
    }
    return m_mailboxes[static_cast<std::size_t>(line - 1)];
}

void source_view::setCurrentLine(int line) {
    // Setting the same line again does not scroll, so a reader who has moved elsewhere in the text
    // stays there.
    if (line != m_currentLine) {
        m_currentLine = line;
        updateSelections();
        scrollToLine(line);
    }
}

// Unlike setCurrentLine(), this scrolls even when the line is unchanged, so choosing the same
// error again brings its line back into view.
void source_view::setChosenLine(int line, int column) {
    m_chosenLine = line;
    updateSelections();
    scrollToLine(line, column);
}

void source_view::setBreakpointLines(std::vector<int> lines) {
    // paintMargin() looks lines up by binary search, which needs them sorted. Sorting also makes
    // the comparison below independent of the caller's order.
    std::ranges::sort(lines);
    if (lines != m_breakpoints) {
        m_breakpoints = std::move(lines);
        m_margin->update();
    }
}

int source_view::cursorLine() const {
    return textCursor().blockNumber() + 1;
}

QString source_view::lineText(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    return block.isValid() ? block.text() : QString();
}

void source_view::scrollToLine(int line, int column) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    if (column > 1) {
        // The column counts the bytes of the line as the assembler read it.
        const QByteArray bytes = block.text().toUtf8();
        // Cursor positions count UTF-16 units, so the bytes before the column are decoded again
        // and measured. In "éa" column 3 has two bytes before it, which decode to the single "é",
        // so the cursor moves one position. A column past the end stops at the line's end.
        const auto before = std::min<qsizetype>(column - 1, bytes.size());
        cursor.setPosition(block.position() +
                           static_cast<int>(QString::fromUtf8(bytes.left(before)).size()));
    }
    // This also moves what cursorLine() returns and drops any text the user had selected.
    setTextCursor(cursor);
    ensureCursorVisible();
}

// The width is a dot column as wide as the font is high, the digits of the last line number plus
// one as a gap, and three more digits if mailboxes are shown. With 120 lines and a mailbox map
// that is the font height plus seven digits. paintMargin() divides the strip the same way, so
// change both together.
int source_view::marginWidth() const {
    const QFontMetrics metrics(font());
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    const bool anyMailbox =
        std::ranges::any_of(m_mailboxes, [](int mailbox) { return mailbox >= 0; });
    const int mailboxColumn = anyMailbox ? metrics.horizontalAdvance(u'0') * 3 : 0;
    return metrics.height() + metrics.horizontalAdvance(u'0') * (digits + 1) + mailboxColumn;
}

QSize source_view::sizeHint() const {
    // Room for every line of the source, as far as a shown source takes room.
    const QFontMetrics metrics(fontMetrics());
    const int digit = metrics.horizontalAdvance(u'0');
    int widest = digit * kShownColumns;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
    }
    // Measured in digit widths, a longest line of 20 asks for 40, one of 60 for 60 and one of 120
    // for 80.
    const int columns = std::min(widest, digit * kWidestColumns);
    const int margins = 2 * frameWidth() + 2 * static_cast<int>(document()->documentMargin());
    const int lines = blockCount() * metrics.lineSpacing();
    // The scroll bar's width is counted whether or not a bar is showing.
    return {marginWidth() + columns + margins +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
            std::max(QPlainTextEdit::sizeHint().height(), lines + margins)};
}

// Walks down from the first visible block, adding up heights. The content offset turns document
// coordinates into those of the viewport.
int source_view::lineAt(int y) const {
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        // The lower edge belongs to the next line: with rows 16 high starting at 0, y = 15 is the
        // first row and y = 16 the second.
        if (y >= top && y < bottom) {
            return block.blockNumber() + 1;
        }
        // Tops only grow on the way down, so no later block can hold y.
        if (top > y) {
            break;
        }
        top = bottom;
        block = block.next();
    }
    return 0;
}

// Reserves the margin's width and lays the widget into it. It has to run again after each change
// of size, font, line count or mailbox map, or the margin and the text would overlap or part.
void source_view::layoutMargin() {
    setViewportMargins(marginWidth(), 0, 0, 0);
    const QRect contents = contentsRect();
    m_margin->setGeometry(QRect(contents.left(), contents.top(), marginWidth(), contents.height()));
    m_margin->update();
}

void source_view::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    layoutMargin();
}

void source_view::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // The font decides the margin's width. The selections hold colours taken from the palette when
    // they were built, so they are built anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        layoutMargin();
        updateSelections();
    }
}

void source_view::updateMargin(const QRect& rect, int dy) {
    // Scrolling moves the pixels already painted and leaves only the uncovered strip to paint;
    // otherwise the rows that changed in the text are repainted across the margin.
    if (dy != 0) {
        m_margin->scroll(0, dy);
    } else {
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    }
}

// Builds the whole list each time, because setExtraSelections() replaces the earlier one. A line
// past the end of the text gets no selection.
void source_view::updateSelections() {
    QList<QTextEdit::ExtraSelection> selections;
    const auto lineSelection = [this](int line, const QColor& color) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(color);
        // Colours the row across the viewport rather than just its text; the cursor must have no
        // selection for this.
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = QTextCursor(document()->findBlockByNumber(line - 1));
        return selection;
    };
    if (m_chosenLine > 0 && m_chosenLine <= blockCount()) {
        selections.push_back(lineSelection(m_chosenLine, chosenLineGround(palette())));
    }
    // Added after the chosen line, so that it is drawn later when both are the same line.
    if (m_currentLine > 0 && m_currentLine <= blockCount()) {
        selections.push_back(lineSelection(m_currentLine, currentLineGround(palette())));
    }
    setExtraSelections(selections);
}

void source_view::paintMargin(QPaintEvent* event) {
    QPainter painter(m_margin);
    const QPalette& colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::AlternateBase));
    const QFontMetrics metrics(font());
    const int dotColumn = metrics.height();
    const int numberWidth = metrics.horizontalAdvance(u'0') *
                            static_cast<int>(QString::number(std::max(1, blockCount())).size());
    const int gap = metrics.horizontalAdvance(u'0');

    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    // Starts at the first visible block and stops below the area to repaint, so the cost does not
    // grow with the length of the source.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = static_cast<int>(blockBoundingRect(block).height());
        const int line = block.blockNumber() + 1;
        const QRect row(0, static_cast<int>(top), m_margin->width(), height);
        if (line == m_currentLine) {
            // The current line's bar, as the counter's mark in the mailbox list.
            painter.fillRect(QRect(row.left(), row.top(), 3, row.height()),
                             colours.color(QPalette::Highlight));
        }
        if (std::ranges::binary_search(m_breakpoints, line)) {
            // Three fifths of the font height, but at least 4: a height of 15 gives a dot of 9,
            // set in by 3 on each side.
            const int diameter = std::max(4, metrics.height() * 3 / 5);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(breakpointColor());
            painter.drawEllipse(QRect((dotColumn - diameter) / 2,
                                      row.top() + (metrics.height() - diameter) / 2, diameter,
                                      diameter));
            painter.restore();
        }
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRect(dotColumn, row.top(), numberWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
        if (const int mailbox = mailboxOfLine(line); mailbox >= 0) {
            painter.setPen(colours.color(QPalette::PlaceholderText));
            painter.drawText(
                QRect(dotColumn + numberWidth + gap, row.top(),
                      m_margin->width() - dotColumn - numberWidth - gap, metrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(mailboxNumber(mailbox)));
        }
        top += height;
        block = block.next();
    }
}

source_panel::source_panel(QWidget* parent)
    : QWidget(parent),
      m_title(new QLabel(this)),
      m_notice(new QLabel(QString::fromUtf8(session_texts::kSourceNewer), this)),
      m_view(new source_view(this)),
      m_errorHeading(new QLabel(this)),
      m_errors(new QListWidget(this)) {
    setObjectName(QStringLiteral("sourcePanel"));
    m_title->setObjectName(QStringLiteral("sourceTitle"));
    m_notice->setObjectName(QStringLiteral("sourceNotice"));
    m_errorHeading->setObjectName(QStringLiteral("errorHeading"));
    m_errors->setObjectName(QStringLiteral("errorList"));
    m_errors->setAccessibleName(QString::fromUtf8(kErrorListName));
    // A hint is longer than the panel is wide.
    m_errors->setWordWrap(true);
    // Wrapped entries change height with the list's width, so they are laid out again when it is
    // resized.
    m_errors->setResizeMode(QListView::Adjust);
    m_errors->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setAccessibleName(QString::fromUtf8(kSidePanelTitle));
    for (QLabel* label : {m_title, m_notice, m_errorHeading}) {
        // Plain text keeps a file name or heading that contains markup from being rendered as
        // such.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    m_notice->setMargin(4);
    ::showChanged(*m_notice, true);
    // Whether these widgets are hidden is the state itself: sourceNewer() and hasErrors() read it
    // back.
    m_notice->hide();
    m_errorHeading->hide();
    m_errors->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_notice);
    layout->addWidget(m_view, 3);
    layout->addWidget(m_errorHeading);
    layout->addWidget(m_errors, 1);

    // The fonts at 100 percent, which setZoom() scales from.
    m_baseFont = font();
    m_baseFixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_view->setFont(m_baseFixedFont);
    // Room for a statement beside the margin; more when the window has it.
    m_view->setMinimumWidth(QFontMetrics(m_baseFixedFont).horizontalAdvance(u'0') * kLeastColumns);
    connect(m_view, &source_view::marginClicked, this, &source_panel::marginClicked);
    connect(m_errors, &QListWidget::itemClicked, this, &source_panel::chooseError);
    // Activation adds the keyboard to the click. Where one action sends both signals, the second
    // merely sets the same mark again.
    connect(m_errors, &QListWidget::itemActivated, this, &source_panel::chooseError);
}

void source_panel::showSource(const QString& fileName, const QString& text) {
    m_hasSource = true;
    m_title->setText(fileName);
    m_view->setSource(text);
}

// Leaves the error list alone, so hasContent() can still be true afterwards.
void source_panel::clearSource() {
    m_hasSource = false;
    m_title->clear();
    m_view->setSource(QString());
    setSourceNewer(false);
}

void source_panel::setSourceNewer(bool newer) {
    m_notice->setVisible(newer);
}

bool source_panel::sourceNewer() const {
    // isHidden() tells only whether the notice itself was hidden; isVisible() would also be false
    // while the panel is not on screen.
    return !m_notice->isHidden();
}

void source_panel::showErrors(const QString& heading, const std::vector<error_entry>& errors) {
    m_errorHeading->setText(heading);
    m_errors->clear();
    for (const auto& error : errors) {
        // Passing the list as parent appends the item and gives the list ownership; clear()
        // deletes it.
        auto* item = new QListWidgetItem(error.text, m_errors);
        item->setData(Qt::UserRole, error.line);
        item->setData(kColumnRole, error.column);
        if (!error.detail.isEmpty()) {
            item->setToolTip(error.detail);
        }
    }
    // Shown even when there are no entries; hasErrors() goes by this, not by their number.
    m_errorHeading->show();
    m_errors->show();
}

void source_panel::clearErrors() {
    m_errors->clear();
    m_errorHeading->hide();
    m_errors->hide();
    m_view->setChosenLine(0);
}

bool source_panel::hasErrors() const {
    return !m_errors->isHidden();
}

void source_panel::chooseError(QListWidgetItem* item) {
    if (item != nullptr) {
        // An entry without a line carries 0, which takes the mark away and leaves the cursor
        // alone.
        m_view->setChosenLine(item->data(Qt::UserRole).toInt(), item->data(kColumnRole).toInt());
    }
}

// Scales from the base fonts, not the current ones, so steps do not add up: 10 points become 15 at
// 150 percent and are 10 again at 100.
void source_panel::setZoom(int percent) {
    QFont font = m_baseFont;
    font.setPointSizeF(m_baseFont.pointSizeF() * percent / 100.0);
    setFont(font);
    QFont fixed = m_baseFixedFont;
    fixed.setPointSizeF(m_baseFixedFont.pointSizeF() * percent / 100.0);
    // The view has a font set on it directly, so the panel's size does not reach it. Its
    // changeEvent() then lays the margin out again.
    m_view->setFont(fixed);
}
