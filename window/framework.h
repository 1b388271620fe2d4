#pragma once

// The few pieces of an application framework that the simulator's classes rely on:
// modal dialogs and message boxes behind an interface, dialog templates laid out in
// dialog units, one-way data exchange, list boxes that rebuild lazily, command maps,
// and the recent-file list.

#include <QAbstractScrollArea>
#include <QFont>
#include <QKeyCombination>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QSettings;
class QWidget;

// ---------------------------------------------------------------------------------
// Modal user interface. The application gets one at construction, so tests can answer
// every dialog and record every message without a modal loop.

struct file_dialog_request {
    QString title;
    QStringList nameFilters;  // Qt's form: "ZEM Files (*.zem)"
    QString initialName;      // a full path, or empty
    bool mustExist = false;
};

class ui_services {
  public:
    virtual ~ui_services() = default;
    // A warning box with an OK button, captioned with the application title. Returns
    // once the user has closed it.
    virtual void messageBox(QWidget* owner, const QString& text) = 0;
    // Returns the chosen full path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(QWidget* owner, const file_dialog_request& request) = 0;
    virtual void runModal(QDialog& dialog) = 0;
};

// The real boxes and dialogs.
class qt_ui_services final : public ui_services {
  public:
    void messageBox(QWidget* owner, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, const file_dialog_request& request) override;
    void runModal(QDialog& dialog) override;
};

// "ZEM Files (*.zem)|*.zem|All Files (*.*)|*.*||" -> {"ZEM Files (*.zem)", "All Files (*)"}.
// Qt reads a filter's patterns from its parentheses, and "*.*" would hide every name
// without a dot, so the patterns of the second field replace them, "*.*" becoming "*".
QStringList qtNameFilters(std::string_view filter);

// ---------------------------------------------------------------------------------
// Dialog templates.

// The font a dialog template names, or the standard sans-serif font where it is missing.
QFont dialogFont(const QString& family, int pointSize);

// Horizontal units are a quarter of the font's average character width, vertical ones
// an eighth of its height.
class dialog_units {
  public:
    explicit dialog_units(const QFont& font);
    int x(int units) const { return (units * m_baseX + 2) / 4; }
    int y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const;

  private:
    int m_baseX;
    int m_baseY;
};

enum class control_kind {
    checkBox,
    leftTextCheckBox,
    staticText,
    edit,
    listBox,
    pushButton,
    defaultPushButton,
    icon,
};

struct control_template {
    int id;
    control_kind kind;
    const char* text;
    int x, y, width, height;
    const char* objectName;
    bool staticEdge = false;
};

struct dialog_template {
    int id;
    const char* caption;  // nullptr for a child form without caption
    int width, height;
    const char* fontFamily;
    int pointSize;
    std::span<const control_template> controls;
};

// Creates the controls inside parent in template order, which is also the tab order,
// and sizes parent. Each control remembers its identifier for controlById.
void createControls(QWidget& parent, const dialog_template& dialog);
QWidget* controlById(const QWidget& dialog, int id);

// ---------------------------------------------------------------------------------
// List boxes. Rows are kept as values and formatted only when drawn, and only the
// visible ones; a reset or a rebuild takes effect at the next flush, so that a loop
// that rebuilds a list per line costs one rebuild per repaint.

class list_box_control final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    using formatter = std::string (*)(std::int32_t index, std::int32_t value);
    explicit list_box_control(QWidget* parent = nullptr);

    void setFormatter(formatter format);
    void replace(std::vector<std::int32_t> rows);
    void append(std::span<const std::int32_t> rows);

    int count() const { return static_cast<int>(m_rows.size()); }
    QString text(int row) const;
    // The selected row, or -1.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    QRect visualRect(int row) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int rowHeight() const;
    int visibleRows() const;
    void updateScrollRange();
    void ensureVisible(int row);

    formatter m_format = nullptr;
    std::vector<std::int32_t> m_rows;
    int m_current = -1;
};

class list_box {
  public:
    using source = std::function<void(std::vector<std::int32_t>&)>;

    list_box(list_box_control::formatter format, source rebuildFrom);

    // Called by the data exchange: binds the list control to this member.
    void bind(list_box_control* control);
    list_box_control* control() const { return m_control; }

    void ResetContent();
    void AddString(std::int32_t value);
    // A reset followed by one row per element of the source, as it stands at the flush.
    void Rebuild();

    bool pending() const { return m_reset || m_rebuild || !m_added.empty(); }
    // Applies what is pending; returns whether the rows changed.
    bool flush();

    // The rows as shown after the last flush.
    int GetCount() const { return m_control != nullptr ? m_control->count() : 0; }
    QString GetText(int row) const {
        return m_control != nullptr ? m_control->text(row) : QString();
    }

  private:
    list_box_control::formatter m_format;
    source m_source;
    // Until the first data exchange binds it, whatever is pending waits.
    list_box_control* m_control = nullptr;
    bool m_reset = false;
    bool m_rebuild = false;
    std::vector<std::int32_t> m_added;
};

// ---------------------------------------------------------------------------------
// One-way data exchange: members go into controls, nothing is read back.

class data_exchange {
  public:
    explicit data_exchange(QWidget& dialog) : m_dialog(dialog) {}
    QWidget& dialog() const { return m_dialog; }
    const bool m_bSaveAndValidate = false;

  private:
    QWidget& m_dialog;
};

void DDX_Control(data_exchange& dx, int id, list_box& member);
void DDX_Check(data_exchange& dx, int id, int& value);
void DDX_Text(data_exchange& dx, int id, int& value);

// ---------------------------------------------------------------------------------
// Command maps: tables of identifier and handler, searched in order.

inline constexpr int BN_CLICKED = 0;

template <class T>
struct command_entry {
    unsigned id;
    void (T::*handler)();
};

template <class T>
struct notify_entry {
    int notification;
    int controlId;
    void (T::*handler)();
};

template <class T>
bool dispatchCommand(T& target, std::span<const command_entry<T>> map, unsigned id) {
    for (const auto& entry : map) {
        if (entry.id == id) {
            (target.*entry.handler)();
            return true;
        }
    }
    return false;
}

template <class T>
bool dispatchNotify(T& target, std::span<const notify_entry<T>> map, int notification,
                    int controlId) {
    for (const auto& entry : map) {
        if (entry.notification == notification && entry.controlId == controlId) {
            (target.*entry.handler)();
            return true;
        }
    }
    return false;
}

class command_target {
  public:
    virtual ~command_target() = default;
    // Returns whether a handler took the command.
    virtual bool OnCmdMsg(unsigned id) = 0;
};

struct accelerator {
    QKeyCombination keys;
    unsigned command;
};

// ---------------------------------------------------------------------------------
// Settings.

using settings_factory = std::function<std::unique_ptr<QSettings>()>;

// The user's settings under the registry key and the application title.
settings_factory userSettings(const QString& registryKey, const QString& appName);

class recent_file_list {
  public:
    explicit recent_file_list(int size) : m_size(size) {}

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;
    // Most recent first; a path already listed moves to the front.
    void Add(const QString& path);
    const QStringList& entries() const { return m_entries; }

  private:
    int m_size;
    QStringList m_entries;
};
