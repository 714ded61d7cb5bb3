#include "ui/qt/focus_mark.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMap>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace quillmark {

namespace {

class FocusMarkStyle : public QProxyStyle {
 public:
  // Takes `base` as its own.
  explicit FocusMarkStyle(QStyle* base) : QProxyStyle(base) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus)) return;
    if (element == CE_PushButton) Mark(painter, option->rect.adjusted(3, 3, -3, -3), option->palette);
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget) != nullptr) {
      Mark(painter, option->rect, option->palette);
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && (option->state & State_HasFocus)) Mark(painter, option->rect, option->palette);
  }

 private:
  static void Mark(QPainter* painter, const QRect& box, const QPalette& palette) {
    painter->save();
    QPen pen(palette.color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen of two pixels straddles its line: one pixel in from each edge keeps it inside the box.
    painter->drawRect(QRectF(box).adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

bool WantsMark(const QWidget* widget) {
  return qobject_cast<const QPushButton*>(widget) != nullptr ||
         qobject_cast<const QAbstractItemView*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr;
}

}  // namespace

void MarkFocus(QWidget& window) {
  // One marking style for each style the controls use, shared by them and owned by the window.
  QMap<QString, QStyle*> marked;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // The drop-down part of a drive list is a list of its own, drawn with the drive list.
    if (!WantsMark(widget) || qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) continue;
    QStyle* own = widget->style();
    const QString name = own->name();
    QStyle*& style = marked[name];
    if (style == nullptr) {
      QStyle* base = QStyleFactory::create(name);
      if (base == nullptr) continue;
      style = new FocusMarkStyle(base);
      style->setParent(&window);
    }
    widget->setStyle(style);
    // A style made for this control alone goes with it.
    if (own->parent() == widget) own->deleteLater();
  }
}

}  // namespace quillmark
