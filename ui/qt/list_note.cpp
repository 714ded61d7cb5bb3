#include "ui/qt/list_note.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace quillmark {
namespace {

// Draws the note over the viewport's background before the view paints its rows, of which there
// are none while the note shows.
class ListNote final : public QObject {
 public:
  explicit ListNote(QAbstractItemView& list) : QObject(&list), list_(list), viewport_(list.viewport()) {
    setObjectName(QStringLiteral("listNote"));
    viewport_->installEventFilter(this);
  }

  void setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setProperty("note", text);  // for a test, or anything else that asks what the list says
    // A screen reader tells it with the list, which it cannot find among the list's rows.
    list_.setAccessibleDescription(text);
    if (viewport_ != nullptr) viewport_->update();
  }

  // Looks at nothing of the view but a paint of its viewport: the viewport's last events come while
  // the view is being destroyed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == viewport_ && !text_.isEmpty() &&
        (list_.model() == nullptr || list_.model()->rowCount(list_.rootIndex()) == 0)) {
      QPainter painter(viewport_);
      painter.setFont(list_.font());
      painter.setPen(list_.palette().color(QPalette::PlaceholderText));
      // Where the text of a first row would stand.
      const int margin = list_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list_) + 1;
      const QRect line = viewport_->rect().adjusted(margin, 0, -margin, 0);
      painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QFontMetrics(list_.font()).elidedText(text_, Qt::ElideRight, line.width()));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractItemView& list_;
  QPointer<QWidget> viewport_;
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
