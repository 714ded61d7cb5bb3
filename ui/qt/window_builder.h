#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

#include "ui/model/window_layout.h"

namespace quillmark {

// Turns the window model's layout into Qt widgets: places in twips become logical pixels (Qt
// scales those on denser screens), fonts and colours become Qt's. It builds and paints; it wires
// nothing, so every event a control handles is connected by the window that owns it.

QRect PixelsOf(Twips place);
QFont QtFont(const Font& font);
QString QtText(std::u16string_view text);
// The picture named in a layout, as the resources hold it.
QString PictureResource(std::string_view picture);

// Makes the widget for one control, or null to get the usual one for its kind.
using ControlMaker = std::function<QWidget*(const ControlLayout& control, QWidget* container)>;

// Gives `window` the layout's own settings and builds its controls in keyboard order (so they
// also stack in that order), then chains the Tab key through those that take the focus.
void BuildWindow(QWidget& window, const WindowLayout& layout, const ControlMaker& maker = {});

// Moves `window` (built from `layout`) where the layout places it: over `owner`, or on the screen
// `owner` is on (the primary screen without one).
void PlaceWindow(QWidget& window, const WindowLayout& layout, const QWidget* owner);

// The control `name` of a built window.
template <typename Control = QWidget>
Control* ControlOf(QWidget& window, const char* name) {
  return window.findChild<Control*>(QLatin1String(name));
}

}  // namespace quillmark
