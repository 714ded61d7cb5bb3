#pragma once

#include <QComboBox>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStringListModel>
#include <QWidget>

#include "ui/model/window_layout.h"
#include "ui/qt/window_builder.h"

namespace quillmark::bench {

// The floor of this window's start: the same controls with the same fonts, colours, texts and
// pictures, built from the same layout table, with no logic behind them.
class PlainWindow : public QWidget {
 public:
  PlainWindow(const QStringList& folders, const QStringList& files, const QString& drive) {
    BuildWindow(*this, RenameLayout(), [](const ControlLayout& control, QWidget* container) -> QWidget* {
      if (control.kind == ControlKind::DriveList) return new QComboBox(container);
      return nullptr;
    });
    setWindowIcon(QIcon(PictureResource("quillmark-2000.png")));
    background_.load(PictureResource(RenameLayout().backgroundPicture));
    ControlOf<QComboBox>(*this, "drvList")->addItem(drive);
    auto* dirList = ControlOf<QListView>(*this, "dirList");
    dirList->setModel(new QStringListModel(folders, this));
    dirList->setCurrentIndex(dirList->model()->index(static_cast<int>(folders.size()) - 1, 0));
    auto* filList = ControlOf<QListView>(*this, "filList");
    filList->setModel(new QStringListModel(files, this));
    ControlOf(*this, "cmdFilter")->setFocus(Qt::OtherFocusReason);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
  }

 private:
  QPixmap background_;
};

}  // namespace quillmark::bench
