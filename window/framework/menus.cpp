#include "framework/menus.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// Separators at least half a line high, so the line in their middle clears the frame.
class separator_style final : public QProxyStyle {
  public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item != nullptr &&
            item->menuItemType == QStyleOptionMenuItem::Separator) {
            result.setHeight(std::max(result.height(), item->fontMetrics.height() / 2 + 1));
        }
        return result;
    }
};

}  // namespace

void keepSeparatorLines(QMenu& menu) {
    menu.setSeparatorsCollapsible(false);
    // The widget holds its style by a guarded pointer, so the menu may own it.
    auto* style = new separator_style;
    style->setParent(&menu);
    menu.setStyle(style);
}
