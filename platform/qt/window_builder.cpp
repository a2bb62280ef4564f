/*
 * Creates a window's controls from WindowLayout data and returns them by name, without adapters.
 * BuildWindow sets the window's title, place and fixed size, then creates each control in layout
 * order through CreateControl, parenting a control to its tab control when that container was
 * built before it.
 */
#include "platform/qt/window_builder.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include "platform/qt/qt_controls.h"

namespace platform::qt {

QFont LayoutFont(const FontLayout& layout, QFont base) {
  if (layout.height > 0) base.setPixelSize(layout.height);
  base.setWeight(static_cast<QFont::Weight>(layout.weight));
  // Same choice as the LayoutFont of qt_window.cpp: the resolved face stays if it covers
  // Simplified Chinese, else the first proportional face that does, else the family is left alone.
  if (layout.charset == FontCharset::kGb2312) {
    const QString face = QFontInfo(base).family();
    if (!QFontDatabase::writingSystems(face).contains(QFontDatabase::SimplifiedChinese)) {
      for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        if (!QFontDatabase::isFixedPitch(family)) {
          base.setFamilies({family});
          break;
        }
      }
    }
  }
  return base;
}

namespace {

QWidget* CreateControl(const ControlLayout& c, QWidget* parent) {
  switch (c.type) {
    case ControlType::kListBox:
      return new QListWidget(parent);
    case ControlType::kComboBox:
      return new QComboBox(parent);
    case ControlType::kGrid:
      return new QTableWidget(parent);
    case ControlType::kButton:
      return new QPushButton(FromGbk(c.caption), parent);
    case ControlType::kTabControl: {
      auto* tabs = new QTabWidget(parent);
      // The pages stay empty: their controls are children of the tab control itself, because
      // their positions are relative to it rather than to the page area.
      for (const std::string& page : c.pages) tabs->addTab(new QWidget(tabs), FromGbk(page));
      return tabs;
    }
  }
  return nullptr;
}

}  // namespace

QHash<QString, QWidget*> BuildWindow(QWidget* window, const WindowLayout& layout) {
  window->setWindowTitle(FromGbk(layout.title));
  window->move(layout.left, layout.top);
  window->setFixedSize(layout.width, layout.height);

  QHash<QString, QWidget*> controls;
  for (const ControlLayout& c : layout.controls) {
    QWidget* parent = window;
    auto* tabs = c.container.empty() ? nullptr
                                     : qobject_cast<QTabWidget*>(controls.value(FromGbk(c.container)));
    if (tabs) parent = tabs;
    QWidget* widget = CreateControl(c, parent);
    widget->setObjectName(FromGbk(c.name));
    widget->setGeometry(c.left, c.top, c.width, c.height);
    if (c.font) widget->setFont(LayoutFont(*c.font, widget->font()));
    if (tabs) {
      const int page = c.page;
      // Each page change then shows it exactly while its page is current.
      widget->setVisible(tabs->currentIndex() == page);
      QObject::connect(tabs, &QTabWidget::currentChanged, widget,
                       [widget, page](int current) { widget->setVisible(current == page); });
    }
    // A repeated name replaces the earlier entry in the hash; both widgets stay on the window.
    controls.insert(widget->objectName(), widget);
  }
  return controls;
}

}  // namespace platform::qt
