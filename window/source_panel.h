#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class source_margin;

// The source beside the machine file, read-only, with a margin of breakpoint dots, line
// numbers and the mailbox each line fills. Lines count from 1.
class source_view final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit source_view(QWidget* parent = nullptr);

    void setSource(const QString& text);
    // The mailbox of every line (index 0 for line 1), -1 for a line that fills none.
    void setLineMailboxes(std::vector<int> mailboxes);
    int mailboxOfLine(int line) const;
    // 0 for none.
    void setCurrentLine(int line);
    int currentLine() const { return m_currentLine; }
    // Marks the line and puts the text cursor at its column, in bytes from 1 (0: its start).
    void setChosenLine(int line, int column = 0);
    int chosenLine() const { return m_chosenLine; }
    void setBreakpointLines(std::vector<int> lines);
    const std::vector<int>& breakpointLines() const { return m_breakpoints; }
    // The line of the text cursor.
    int cursorLine() const;
    QString lineText(int line) const;

    int marginWidth() const;
    QSize sizeHint() const override;
    // The line whose block lies under y in viewport coordinates, or 0.
    int lineAt(int y) const;

  signals:
    void marginClicked(int line);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class source_margin;
    void paintMargin(QPaintEvent* event);
    void updateMargin(const QRect& rect, int dy);
    void layoutMargin();
    void updateSelections();
    void scrollToLine(int line, int column = 0);

    source_margin* m_margin;
    std::vector<int> m_mailboxes;
    std::vector<int> m_breakpoints;
    int m_currentLine = 0;
    int m_chosenLine = 0;
};

// The side panel: the source's name, a notice when the source is newer than the machine
// file, the source itself and, after a failed reassembly, the error file's messages.
class source_panel final : public QWidget {
    Q_OBJECT

  public:
    struct error_entry {
        QString text;
        int line = 0;    // 0 when the message names no line of the source
        int column = 0;  // in bytes from 1 within that line, or 0
        QString detail;  // shown as the entry's tip
    };

    explicit source_panel(QWidget* parent = nullptr);

    void showSource(const QString& fileName, const QString& text);
    void clearSource();
    bool hasSource() const { return m_hasSource; }
    void setSourceNewer(bool newer);
    bool sourceNewer() const;
    void showErrors(const QString& heading, const std::vector<error_entry>& errors);
    void clearErrors();
    bool hasErrors() const;
    bool hasContent() const { return hasSource() || hasErrors(); }
    // The panel's font follows the form's zoom.
    void setZoom(int percent);

    source_view& view() const { return *m_view; }
    QListWidget& errorList() const { return *m_errors; }

  signals:
    void marginClicked(int line);

  private:
    void chooseError(QListWidgetItem* item);

    QLabel* m_title;
    QLabel* m_notice;
    source_view* m_view;
    QLabel* m_errorHeading;
    QListWidget* m_errors;
    bool m_hasSource = false;
    QFont m_baseFont;
    QFont m_baseFixedFont;
};
