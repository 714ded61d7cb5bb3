#include "ui/qt/list_note.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace quillmark {
namespace {

// Draws the note over the viewport's background before the view paints its rows, of which there
// are none while the note shows.
class ListNote final : public QObject {
 public:
  explicit ListNote(QAbstractItemView& list) : QObject(&list), list_(list) {
    setObjectName(QStringLiteral("listNote"));
    list.viewport()->installEventFilter(this);
  }

  void setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    list_.viewport()->update();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_.viewport() && event->type() == QEvent::Paint && !text_.isEmpty() &&
        (list_.model() == nullptr || list_.model()->rowCount(list_.rootIndex()) == 0)) {
      QPainter painter(list_.viewport());
      painter.setFont(list_.font());
      painter.setPen(list_.palette().color(QPalette::PlaceholderText));
      // Where the text of a first row would stand.
      const int margin = list_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list_) + 1;
      const QRect line = list_.viewport()->rect().adjusted(margin, 0, -margin, 0);
      painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QFontMetrics(list_.font()).elidedText(text_, Qt::ElideRight, line.width()));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractItemView& list_;
  QString text_;
};

}  // namespace

void SetListNote(QAbstractItemView& list, const QString& note) {
  auto* shown = list.findChild<ListNote*>(QStringLiteral("listNote"), Qt::FindDirectChildrenOnly);
  if (shown == nullptr) {
    if (note.isEmpty()) return;
    shown = new ListNote(list);
  }
  shown->setText(note);
}

}  // namespace quillmark
