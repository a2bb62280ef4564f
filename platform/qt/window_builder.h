#pragma once
// Builds a window's controls from its layout data (app/window_layouts.h).
#include <QFont>
#include <QHash>
#include <QString>

#include "app/window_layouts.h"

class QWidget;

namespace platform::qt {

// The font a layout asks for, starting from `base` (the default face). A GB2312 character set asks
// for a face with Simplified Chinese glyphs, as Windows' font mapper would pick one: the default
// face when it covers that script, otherwise the first proportional face that does.
QFont LayoutFont(const FontLayout& layout, QFont base);

// Gives `window` its title, position and fixed size, and creates every control of `layout` on it
// (list box: QListWidget, combo box: QComboBox, tab control: QTabWidget, grid: QTableWidget,
// button: QPushButton), each named by its control name. A control on a tab page is a child of the
// tab control, placed relative to it, and shown only while its page is the current one.
// Returns the controls by name.
QHash<QString, QWidget*> BuildWindow(QWidget* window, const WindowLayout& layout);

}  // namespace platform::qt
