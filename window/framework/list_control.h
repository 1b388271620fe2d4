#pragma once

// List boxes. Rows are kept as values and formatted only when drawn or asked for, and
// only the visible ones are drawn; a reset or a rebuild takes effect at the next flush,
// so that a loop that rebuilds a list per line costs one rebuild per repaint.

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The control. The selected row, which also has the keyboard focus within the list, is
// the user's; the marked row is the owner's, and only the owner moves it.
class list_box_control final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    using formatter = std::string (*)(std::int32_t index, std::int32_t value);
    explicit list_box_control(QWidget* parent = nullptr);

    void setFormatter(formatter format);
    void replace(std::vector<std::int32_t> rows);
    void append(std::span<const std::int32_t> rows);
    // Takes up to count rows off the end.
    void removeLast(std::size_t count);

    int count() const { return static_cast<int>(m_rows.size()); }
    QString text(int row) const;

    // The selected row, or -1. Emptying the list clears it.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // The marked row, or -1; it stays through a reset and shows once the row exists.
    int markedRow() const { return m_marked; }
    void setMarkedRow(int row);
    // What a screen reader adds to the marked row's text.
    const QString& markDescription() const { return m_markDescription; }
    void setMarkDescription(const QString& description) { m_markDescription = description; }

    // Rows the owner shows as changed, tinted, and rows it flags, with a dot at the right
    // end; both are the owner's, kept through a reset, and each has its description.
    const std::vector<int>& changedRows() const { return m_changed; }
    void setChangedRows(std::vector<int> rows);
    const std::vector<int>& flaggedRows() const { return m_flagged; }
    void setFlaggedRows(std::vector<int> rows);
    void setChangedDescription(const QString& description) { m_changedDescription = description; }
    void setFlagDescription(const QString& description) { m_flagDescription = description; }
    // The descriptions of the row: mark, flag and change, as they apply.
    QString description(int row) const;

    // In viewport coordinates.
    QRect visualRect(int row) const;
    // The row under a point of the viewport, or -1.
    int rowAt(const QPoint& point) const;

  signals:
    void rowDoubleClicked(int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int rowHeight() const;
    int visibleRows() const;
    bool exists(int row) const { return row >= 0 && row < count(); }
    void updateScrollRange();
    // The rows of one kind become these; when that changes anything, the list is redrawn
    // and the rows of both sets are announced.
    void replaceRows(std::vector<int>& kept, std::vector<int> rows);
    void ensureVisible(int row);
    void paintRow(QPainter& painter, int row);

    formatter m_format = nullptr;
    std::vector<std::int32_t> m_rows;
    int m_current = -1;
    int m_marked = -1;
    QString m_markDescription;
    std::vector<int> m_changed;
    std::vector<int> m_flagged;
    QString m_changedDescription;
    QString m_flagDescription;
};

// The view's list box member: what the form asks of it waits until the next flush.
class list_box {
  public:
    using source = std::function<void(std::vector<std::int32_t>&)>;

    list_box(list_box_control::formatter format, source rebuildFrom);

    // Called by the data exchange: binds the list control to this member.
    void bind(list_box_control* control);
    list_box_control* control() const { return m_control; }

    void ResetContent();
    void AddString(std::int32_t value);
    // Takes the last row off, as deleting it by its index would.
    void RemoveLastString();
    // A reset followed by one row per element of the source, as it stands at the flush.
    void Rebuild();

    bool pending() const { return m_reset || m_rebuild || m_removed > 0 || !m_added.empty(); }
    // Applies what is pending; returns whether the rows changed.
    bool flush();

    // The rows as shown after the last flush.
    int GetCount() const { return m_control != nullptr ? m_control->count() : 0; }

  private:
    list_box_control::formatter m_format;
    source m_source;
    // Until the first data exchange binds it, whatever is pending waits.
    list_box_control* m_control = nullptr;
    bool m_reset = false;
    bool m_rebuild = false;
    // Rows to take off the end of what the control shows, before m_added comes.
    std::size_t m_removed = 0;
    std::vector<std::int32_t> m_added;
};
