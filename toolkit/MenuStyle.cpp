// Menus drawn with the classic check marks: a bare tick beside a checked item and nothing at
// all beside an unchecked one (Qt's styles draw an empty check box there); a menu bar that has
// the keys shows its current title.
#include "toolkit/MenuStyle.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace tk {

namespace {

class ClassicMenuStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && (item != nullptr) &&
            item->state.testFlag(State_Selected) && (widget != nullptr) && widget->hasFocus()) {
            // The bar has the keys (after Escape closed its last menu, or Alt alone) and Enter
            // opens the current title: show it as chosen, as an open one is. Qt's own style
            // leaves it looking untouched.
            QStyleOptionMenuItem chosen(*item);
            chosen.state |= State_Sunken;
            QProxyStyle::drawControl(element, &chosen, painter, widget);
            return;
        }
        if (element != CE_MenuItem || (item == nullptr) ||
            item->checkType != QStyleOptionMenuItem::NonExclusive) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The item without its box; the column for the mark stays, so captions still line up.
        QStyleOptionMenuItem plain(*item);
        plain.checkType = QStyleOptionMenuItem::NotCheckable;
        plain.checked = false;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        if (item->checked) {
            const bool selected = item->state.testFlag(State_Selected);
            const QPalette::ColorGroup group =
                item->state.testFlag(State_Enabled) ? QPalette::Normal : QPalette::Disabled;
            DrawTick(
                painter, item->rect,
                item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        }
    }

  private:
    // A tick seven pixels wide, three thick, centred in the mark's column at the item's left.
    static void DrawTick(QPainter* painter, const QRect& row, const QColor& color) {
        const int column = std::min(row.height(), 22);
        const int left = row.left() + (column - 7) / 2 + 2;
        const int top = row.top() + (row.height() - 7) / 2;
        // The row of the stroke's lowest pixel in each of the tick's columns.
        static constexpr int kBottom[7] = {4, 5, 6, 5, 4, 3, 2};
        for (int x = 0; x < 7; ++x) {
            painter->fillRect(left + x, top + kBottom[x] - 2, 1, 3, color);
        }
    }
};

} // namespace

void ApplyClassicMenus(QWidget* form) {
    // One style per form, owned by it; the menus it draws keep the application's base style.
    auto* style = new ClassicMenuStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(form);
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        menu->setStyle(style);
    }
    for (QMenuBar* bar : form->findChildren<QMenuBar*>()) {
        bar->setStyle(style);
    }
}

} // namespace tk
