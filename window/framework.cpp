/*
 * Supplies the Qt side of the window: modal dialogs, controls built from a template, a list that
 * formats its rows as it draws them, the exchange of values with controls, and the recent files.
 * createControls() marks each control with its id, by which controlById() and the DDX functions
 * find it again. A list_box gathers changes and hands them over in flush(), which needs
 * DDX_Control() to have bound it to a control first.
 */
#include "framework.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "resource.h"

#include <algorithm>

namespace {

// createControls() stores the id under this name and controlById() looks it up, so both have to
// use the same one.
constexpr const char* kControlIdProperty = "controlId";

}  // namespace

// ---------------------------------------------------------------------------------

void qt_ui_services::messageBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

std::optional<QString> qt_ui_services::openFile(QWidget* owner,
                                                const file_dialog_request& request) {
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name that does not exist, which leaves the missing file to the
    // caller.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(request.nameFilters);
    // The name is split so that the dialog opens in the file's own folder with the file selected;
    // a relative name counts from the current directory.
    if (!request.initialName.isEmpty()) {
        const QFileInfo initial(request.initialName);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

void qt_ui_services::runModal(QDialog& dialog) {
    dialog.exec();
}

// Fields come in pairs of name and patterns. "Text (*.txt)|*.txt;*.in|All|*.*||" becomes "Text
// (*.txt *.in)" and "All (*)". A last name without patterns is dropped.
QStringList qtNameFilters(std::string_view filter) {
    std::vector<QString> fields;
    while (!filter.empty()) {
        const auto bar = filter.find('|');
        fields.push_back(QString::fromUtf8(filter.substr(0, bar)));
        if (bar == std::string_view::npos) {
            break;
        }
        filter.remove_prefix(bar + 1);
    }
    QStringList filters;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].isEmpty()) {
            break;  // the "||" that ends the list
        }
        QString name = fields[i];
        const auto open = name.lastIndexOf(u'(');
        // Patterns already in the name are cut off, as they are added again below; a name that
        // begins with the bracket is kept whole.
        if (open > 0) {
            name = name.left(open).trimmed();
        }
        QStringList patterns = fields[i + 1].split(u';', Qt::SkipEmptyParts);
        for (auto& pattern : patterns) {
            pattern = pattern.trimmed();
            // As a wildcard, *.* asks for a dot in the name; a plain * also lets through names
            // such as README.
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters.push_back(name + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters;
}

// ---------------------------------------------------------------------------------

QFont dialogFont(const QString& family, int pointSize) {
    // The family is looked up first, so that a missing one gives the system's general font in the
    // wanted size and not whatever Qt would match to the name.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        return QFont(family, pointSize);
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

dialog_units::dialog_units(const QFont& font) {
    const QFontMetrics metrics(font);
    static constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The average letter width, rounded to the nearest pixel: 390 pixels for the 52 letters give
    // 390 / 26 = 15 and then (15 + 1) / 2 = 8, for an average of 7.5.
    m_baseX = (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 26 + 1) / 2;
    m_baseY = metrics.height();
}

QRect dialog_units::rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
}

// Builds the controls in template order, which becomes the tab order. In the loop, control is the
// widget that carries the id and the name, and placed is the one that gets the position: the frame
// around it if there is an edge, otherwise the control itself.
void createControls(QWidget& parent, const dialog_template& dialog) {
    const QFont font = dialogFont(QString::fromUtf8(dialog.fontFamily), dialog.pointSize);
    parent.setFont(font);
    const dialog_units units(font);
    QWidget* previous = nullptr;
    for (const auto& item : dialog.controls) {
        const QString text = QString::fromUtf8(item.text != nullptr ? item.text : "");
        QWidget* control = nullptr;
        QWidget* placed = nullptr;
        switch (item.kind) {
            case control_kind::checkBox:
            case control_kind::leftTextCheckBox: {
                auto* box = new QCheckBox(text);
                if (item.kind == control_kind::leftTextCheckBox) {
                    // Reversing the layout direction puts the box to the right of its text.
                    box->setLayoutDirection(Qt::RightToLeft);
                }
                control = box;
                break;
            }
            case control_kind::staticText: {
                auto* label = new QLabel(text);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // Keeps Qt from reading a text that looks like markup as rich text.
                label->setTextFormat(Qt::PlainText);
                control = label;
                break;
            }
            case control_kind::edit:
                control = new QLineEdit(text);
                break;
            case control_kind::listBox:
                control = new list_box_control;
                break;
            case control_kind::pushButton:
            case control_kind::defaultPushButton: {
                auto* button = new QPushButton(text);
                const bool isDefault = item.kind == control_kind::defaultPushButton;
                // Qt makes buttons in a dialog auto-default unless told otherwise, and Enter could
                // then press whichever has the focus; only the template's default button may take
                // it.
                button->setAutoDefault(isDefault);
                button->setDefault(isDefault);
                control = button;
                break;
            }
            case control_kind::icon:
                control = new QLabel;
                break;
        }
        control->setObjectName(QString::fromUtf8(item.objectName));
        control->setProperty(kControlIdProperty, item.id);
        const QRect where = units.rect(item.x, item.y, item.width, item.height);
        if (item.staticEdge) {
            // A thin sunken edge around the control, drawn by a frame of its size.
            auto* edge = new QFrame(&parent);
            edge->setObjectName(control->objectName() + QStringLiteral("Edge"));
            edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            edge->setLineWidth(1);
            auto* layout = new QHBoxLayout(edge);
            layout->setContentsMargins(1, 0, 1, 0);
            // The layout makes the control a child of the frame, so it needs no parent of its own
            // here.
            layout->addWidget(control);
            placed = edge;
        } else {
            control->setParent(&parent);
            placed = control;
        }
        placed->setGeometry(where);
        if (item.kind != control_kind::edit && item.kind != control_kind::listBox &&
            item.kind != control_kind::icon) {
            // A substitute font may run a few pixels wider than the template's: widen the
            // control to the right rather than cut its text.
            const int available = item.staticEdge ? where.width() - 4 : where.width();
            // With an edge, the frame's line and the layout's margin take 1 pixel each on both
            // sides, hence the 4. A text that needs 60 pixels in an edged control 58 wide widens
            // it by 60 - 54 = 6.
            const int missing = control->minimumSizeHint().width() - available;
            if (missing > 0) {
                placed->resize(placed->width() + missing, placed->height());
            }
        }
        // Labels take no focus and are left out of the chain. The order is linked pair by pair,
        // once both controls are inside the parent.
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, control);
            }
            previous = control;
        }
    }
    parent.setFixedSize(units.x(dialog.width), units.y(dialog.height));
}

QWidget* controlById(const QWidget& dialog, int id) {
    // The search goes through all levels, so it also finds controls inside an edge frame. Where
    // several share an id, as the static texts do, the first one found is returned.
    for (auto* child : dialog.findChildren<QWidget*>()) {
        const QVariant value = child->property(kControlIdProperty);
        // A widget without the property would read as 0, so the validity test keeps it from
        // matching an id of 0.
        if (value.isValid() && value.toInt() == id) {
            return child;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------

list_box_control::list_box_control(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The scroll bar counts rows, not pixels: its value is the index of the top row.
    verticalScrollBar()->setSingleStep(1);
}

void list_box_control::setFormatter(formatter format) {
    m_format = format;
}

// Rows are kept as numbers and turned into text only when asked for. A row out of range, or a list
// without a formatter, gives an empty text.
QString list_box_control::text(int row) const {
    if (row < 0 || row >= count() || m_format == nullptr) {
        return {};
    }
    return QString::fromStdString(m_format(row, m_rows[static_cast<std::size_t>(row)]));
}

void list_box_control::replace(std::vector<std::int32_t> rows) {
    // Like emptying the list first: the selection goes, the view returns to the top.
    m_rows = std::move(rows);
    m_current = -1;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

// Keeps the selection and the scroll position, unlike replace(). The rows must not lie in m_rows
// itself, which may move as it grows.
void list_box_control::append(std::span<const std::int32_t> rows) {
    if (rows.empty()) {
        return;
    }
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    updateScrollRange();
    viewport()->update();
}

void list_box_control::setCurrentRow(int row) {
    // Any row outside the list, such as -1, clears the selection.
    m_current = row >= 0 && row < count() ? row : -1;
    if (m_current >= 0) {
        ensureVisible(m_current);
    }
    viewport()->update();
}

int list_box_control::rowHeight() const {
    return fontMetrics().height();
}

int list_box_control::visibleRows() const {
    // Counts whole rows only, and at least one, so that paging still moves in a very low list.
    return std::max(1, viewport()->height() / std::max(1, rowHeight()));
}

QRect list_box_control::visualRect(int row) const {
    const int top = (row - verticalScrollBar()->value()) * rowHeight();
    return QRect(0, top, viewport()->width(), rowHeight());
}

void list_box_control::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visibleRows());
    // The last top row is the one that leaves the final page full: 100 rows with 12 visible give a
    // range of 0 to 88.
    bar->setRange(0, std::max(0, count() - visibleRows()));
}

void list_box_control::ensureVisible(int row) {
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value()) {
        bar->setValue(row);
    } else if (row >= bar->value() + visibleRows()) {
        // Scrolls just far enough to make the row the lowest whole one: for row 20 with 12 visible
        // the top becomes 9, showing 9 to 20.
        bar->setValue(row - visibleRows() + 1);
    }
}

void list_box_control::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = rowHeight();
    const int first = verticalScrollBar()->value();
    // Goes one past the whole rows that fit, since the view may end in part of a row. Rows out of
    // view are never formatted, so drawing costs the same however long the list is.
    const int last = std::min(count() - 1, first + viewport()->height() / std::max(1, height));
    const int margin = fontMetrics().averageCharWidth() / 2;
    for (int row = first; row <= last; ++row) {
        const QRect rect = visualRect(row);
        const bool selected = row == m_current;
        if (selected) {
            painter.fillRect(rect, palette().brush(QPalette::Highlight));
        }
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(rect.adjusted(margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         text(row));
        if (selected && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void list_box_control::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page and the range depend on the height, so they are worked out again with each new
    // size.
    updateScrollRange();
}

void list_box_control::mousePressEvent(QMouseEvent* event) {
    const int row = verticalScrollBar()->value() + event->position().toPoint().y() / rowHeight();
    // A click below the last row leaves the selection as it is.
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
    }
    event->accept();
}

void list_box_control::keyPressEvent(QKeyEvent* event) {
    // Without a selection this is -1, so Down and Up both go to row 0, and Page Down with 12
    // visible goes to row 11.
    int row = m_current;
    switch (event->key()) {
        case Qt::Key_Up:
            row = std::max(0, row - 1);
            break;
        case Qt::Key_Down:
            row = row + 1;
            break;
        case Qt::Key_PageUp:
            row = std::max(0, row - visibleRows());
            break;
        case Qt::Key_PageDown:
            row = row + visibleRows();
            break;
        case Qt::Key_Home:
            row = 0;
            break;
        case Qt::Key_End:
            row = count() - 1;
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    // One limit at the end serves every key that moves down. An empty list has no row to go to,
    // and the key is still taken.
    if (count() > 0) {
        setCurrentRow(std::min(row, count() - 1));
    }
    event->accept();
}

list_box::list_box(list_box_control::formatter format, source rebuildFrom)
    : m_format(format), m_source(std::move(rebuildFrom)) {}

void list_box::bind(list_box_control* control) {
    // Binding the same control again changes nothing. Changes gathered before a control is there
    // stay pending until flush() finds one.
    if (control != m_control) {
        m_control = control;
        if (m_control != nullptr) {
            m_control->setFormatter(m_format);
        }
    }
}

// Takes the place of everything gathered so far, a pending Rebuild() included; strings added from
// now on form the new content.
void list_box::ResetContent() {
    m_reset = true;
    m_rebuild = false;
    m_added.clear();
}

void list_box::AddString(std::int32_t value) {
    m_added.push_back(value);
}

// Leaves the content to the source, which is asked only in flush(), so several calls before it
// cost one rebuild. Strings added after this are dropped there, as the source supplies all the
// rows.
void list_box::Rebuild() {
    m_rebuild = true;
    m_reset = false;
    m_added.clear();
}

// Returns true when the control was changed. Without a control nothing is cleared, so the changes
// wait for a later call.
bool list_box::flush() {
    if (!pending() || m_control == nullptr) {
        return false;
    }
    if (m_rebuild) {
        std::vector<std::int32_t> rows;
        if (m_source) {
            m_source(rows);
        }
        m_control->replace(std::move(rows));
    } else if (m_reset) {
        m_control->replace(std::move(m_added));
    } else {
        m_control->append(m_added);
    }
    m_reset = false;
    m_rebuild = false;
    // Also brings m_added back to a known empty state after it has been moved from.
    m_added.clear();
    return true;
}

// ---------------------------------------------------------------------------------

void DDX_Control(data_exchange& dx, int id, list_box& member) {
    // A missing control, or one of another type, gives null here and leaves the list unbound.
    member.bind(qobject_cast<list_box_control*>(controlById(dx.dialog(), id)));
}

void DDX_Check(data_exchange& dx, int id, int& value) {
    if (auto* box = qobject_cast<QCheckBox*>(controlById(dx.dialog(), id))) {
        // Values go from the member to the control only. Just 1 checks the box; any other value
        // clears it.
        box->setChecked(value == 1);
    }
}

void DDX_Text(data_exchange& dx, int id, int& value) {
    if (auto* edit = qobject_cast<QLineEdit*>(controlById(dx.dialog(), id))) {
        edit->setText(QString::number(value));
    }
}

// ---------------------------------------------------------------------------------

settings_factory userSettings(const QString& registryKey, const QString& appName) {
    // The names are captured by copy, so the factory can outlive the caller's strings; each call
    // makes a new QSettings.
    return [registryKey, appName] { return std::make_unique<QSettings>(registryKey, appName); };
}

void recent_file_list::ReadList(QSettings& settings) {
    m_entries.clear();
    settings.beginGroup(QStringLiteral("Recent File List"));
    for (int i = 1; i <= m_size; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Gaps are closed up: if only File1 and File3 are stored, they become the first two
        // entries.
        if (!path.isEmpty()) {
            m_entries.push_back(path);
        }
    }
    settings.endGroup();
}

void recent_file_list::WriteList(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("Recent File List"));
    // An empty key removes everything in the group, so that a list that has become shorter leaves
    // no old entries behind.
    settings.remove(QString());
    for (int i = 0; i < m_entries.size(); ++i) {
        settings.setValue(QStringLiteral("File%1").arg(i + 1), m_entries[i]);
    }
    settings.endGroup();
    settings.sync();
}

void recent_file_list::Add(const QString& path) {
    // Removing the path first moves a known file to the front without listing it twice. Paths are
    // compared as exact text, so two spellings of one file count as two.
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_size) {
        m_entries.removeLast();
    }
}
