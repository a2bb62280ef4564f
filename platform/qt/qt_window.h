#pragma once
// A window of the ui layer on Qt 6 Widgets, built from its layout: a top-level widget for a
// window without an owner, an application-modal dialog for one with an owner. Its controls are
// the widgets of the layout, each named (objectName) by its control name, each with its adapter.
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace platform::qt {

// The font a layout asks for, starting from `base` (the default face). A GB2312 character set asks
// for a face with Simplified Chinese glyphs, as Windows' font mapper would pick one: the default
// face when it covers that script, otherwise the first proportional face that does.
QFont LayoutFont(const ui::FontLayout& layout, QFont base);

class QtWindow : public ui::Window {
 public:
  QtWindow(const ui::WindowLayout& layout, QtWindow* owner);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  void Show() override;
  bool Exists() const override;
  // Closes the window without asking; safe inside the window's own event handlers (the widget is
  // deleted when control returns to the event loop).
  void Destroy() override;
  void SetTitle(const std::string& title) override;
  ui::Control* FindControl(const std::string& name) override;

  // The window's widget (nullptr once it is gone).
  QWidget* widget() const { return widget_; }
  // Asked by the widget's close event; true lets it close.
  bool MayClose();

 private:
  QPointer<QWidget> widget_;
  std::map<std::string, std::unique_ptr<ui::Control>> controls_;
  bool closed_ = false;
  bool destroying_ = false;
};

}  // namespace platform::qt
