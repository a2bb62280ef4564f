/*
 * Builds a QtWindow's widgets from a ui::WindowLayout and ties the widget's life to the ui::Window
 * contract. The constructor picks an application-modal dialog or a plain top-level widget, creates
 * each control through CreateControl, which returns the Qt widget (owned by its Qt parent) and its
 * adapter (owned by controls_), and wires the layout's shortcuts to onCommand. Closable sends the
 * close box through MayClose, so onCloseRequested can keep the window open unless Destroy is under
 * way; closed_ and the QPointer together decide Exists.
 */
#include "platform/qt/qt_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_tree.h"

namespace platform::qt {

QFont LayoutFont(const ui::FontLayout& layout, QFont base) {
  // A height of 0 or less keeps the base face's size.
  if (layout.height > 0) base.setPixelSize(layout.height);
  base.setWeight(static_cast<QFont::Weight>(layout.weight));
  if (layout.charset == ui::FontCharset::kGb2312) {
    // QFontInfo names the face the font actually resolves to, not just the one asked for.
    const QString face = QFontInfo(base).family();
    if (!QFontDatabase::writingSystems(face).contains(QFontDatabase::SimplifiedChinese)) {
      for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        // Monospaced faces are passed over; if no proportional face covers the script, the family
        // is left as it was.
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

// The close box asks the window's owner first.
template <typename Base>
class Closable : public Base {
 public:
  explicit Closable(QtWindow* window, QWidget* parent = nullptr) : Base(parent), window_(window) {}
  // Cleared before the widget is deleted, so the widget keeps no pointer to a QtWindow that is
  // going away.
  void Forget() { window_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (window_ && !window_->MayClose()) {
      // Ignoring the event keeps the window open and shown.
      event->ignore();
      return;
    }
    Base::closeEvent(event);
  }

 private:
  QtWindow* window_;
};

std::pair<QWidget*, std::unique_ptr<ui::Control>> CreateControl(const ui::ControlLayout& c,
                                                                QWidget* parent) {
  switch (c.type) {
    case ui::ControlType::kListBox: {
      auto* list = new QListWidget(parent);
      return {list, std::make_unique<QtListBox>(list)};
    }
    case ui::ControlType::kComboBox: {
      auto* combo = new QComboBox(parent);
      return {combo, std::make_unique<QtComboBox>(combo)};
    }
    case ui::ControlType::kGrid: {
      auto* table = new QTableWidget(parent);
      return {table, std::make_unique<QtGrid>(table, c.columnWidths)};
    }
    case ui::ControlType::kButton: {
      auto* button = new QPushButton(FromGbk(c.caption), parent);
      return {button, std::make_unique<QtButton>(button)};
    }
    case ui::ControlType::kCheckBox: {
      auto* box = new QCheckBox(FromGbk(c.caption), parent);
      return {box, std::make_unique<QtCheckBox>(box)};
    }
    case ui::ControlType::kLabel: {
      auto* label = new QLabel(parent);
      label->setWordWrap(c.wordWrap);
      // A wrapping label starts at the top-left so extra lines fall downward; a one-line label is
      // centred vertically.
      label->setAlignment(c.wordWrap ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
      auto adapter = std::make_unique<QtLabel>(label);
      adapter->SetText(c.caption);
      return {label, std::move(adapter)};
    }
    case ui::ControlType::kTextField: {
      auto* field = new QLineEdit(parent);
      // For a text field the layout's caption is the grey placeholder, not its text.
      field->setPlaceholderText(FromGbk(c.caption));
      return {field, std::make_unique<QtTextField>(field)};
    }
    case ui::ControlType::kTree: {
      auto* view = new QTreeView(parent);
      return {view, std::make_unique<QtTreeView>(view, c.columnWidths)};
    }
    case ui::ControlType::kTabControl: {
      auto* tabs = new QTabWidget(parent);
      // The pages stay empty: their controls are children of the tab control itself, because
      // their positions are relative to it rather than to the page area.
      for (const std::string& page : c.pages) tabs->addTab(new QWidget(tabs), FromGbk(page));
      return {tabs, std::make_unique<QtTabControl>(tabs)};
    }
  }
  return {nullptr, nullptr};
}

}  // namespace

QtWindow::QtWindow(const ui::WindowLayout& layout, QtWindow* owner) {
  QWidget* window = nullptr;
  if (owner && owner->widget()) {
    auto* dialog = new Closable<QDialog>(this, owner->widget());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes when the dialog is accepted, rejected or closed; WA_DeleteOnClose then
    // deletes it as well.
    QObject::connect(dialog, &QDialog::finished, dialog, [this] { closed_ = true; });
    window = dialog;
  } else {
    window = new Closable<QWidget>(this);
  }
  // Either kind of window is marked ended once its widget is deleted, whatever deleted it.
  QObject::connect(window, &QObject::destroyed, window, [this] { closed_ = true; });
  widget_ = window;
  window->setObjectName(QString::fromStdString(layout.name));
  window->setWindowTitle(FromGbk(layout.title));
  window->setFixedSize(layout.width, layout.height);
  // A window of its own where its layout says; an owned one (the picker) centred on its owner,
  // not over the list at the screen's corner.
  if (owner && owner->widget())
    window->move(owner->widget()->geometry().center() - QPoint(layout.width / 2, layout.height / 2));
  else
    window->move(layout.left, layout.top);

  std::map<std::string, QTabWidget*> tabControls;
  for (const ui::ControlLayout& c : layout.controls) {
    QWidget* parent = window;
    QTabWidget* tabs = nullptr;
    // A container is found only when its tab control came earlier in the layout; otherwise the
    // control sits on the window itself.
    if (!c.container.empty() && tabControls.count(c.container)) tabs = tabControls[c.container];
    if (tabs) parent = tabs;
    auto [widget, adapter] = CreateControl(c, parent);
    widget->setObjectName(FromGbk(c.name));
    widget->setGeometry(c.left, c.top, c.width, c.height);
    if (c.font) widget->setFont(LayoutFont(*c.font, widget->font()));
    if (auto* tabWidget = qobject_cast<QTabWidget*>(widget)) tabControls[c.name] = tabWidget;
    if (tabs) {
      const int page = c.page;
      // Later page changes show it exactly while its page is current; the connection's context is
      // the control, so it ends when the control is deleted.
      widget->setVisible(c.visible && tabs->currentIndex() == page);
      QObject::connect(tabs, &QTabWidget::currentChanged, widget,
                       [widget = widget, page](int current) { widget->setVisible(current == page); });
    } else {
      widget->setVisible(c.visible);
    }
    // A repeated name replaces the earlier adapter; that adapter's widget stays on the window.
    controls_[c.name] = std::move(adapter);
  }
  for (const ui::ShortcutLayout& s : layout.shortcuts) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(s.keys)), window);
    shortcut->setContext(Qt::WindowShortcut);
    // The command is copied into the lambda, since the layout need not outlive the window.
    const std::string command = s.command;
    QObject::connect(shortcut, &QShortcut::activated, window, [this, command] {
      if (onCommand) onCommand(command);
    });
  }
}

QtWindow::~QtWindow() {
  // The adapters go first, then the widget (whose children they wrapped).
  controls_.clear();
  if (widget_) {
    if (auto* dialog = dynamic_cast<Closable<QDialog>*>(widget_.data())) dialog->Forget();
    if (auto* plain = dynamic_cast<Closable<QWidget>*>(widget_.data())) plain->Forget();
    // Deleting the top widget deletes every control widget under it.
    delete widget_.data();
  }
}

void QtWindow::Show() {
  if (widget_) widget_->show();
}

// False once the widget is gone (the QPointer turns null) or the window was finished, destroyed or
// closed by Destroy.
bool QtWindow::Exists() const { return widget_ && !closed_; }

void QtWindow::Destroy() {
  if (!Exists()) return;
  closed_ = true;
  // destroying_ makes MayClose let this close through without asking onCloseRequested.
  destroying_ = true;
  widget_->close();
}

bool QtWindow::MayClose() {
  if (destroying_ || !onCloseRequested) return true;
  return onCloseRequested();
}

void QtWindow::SetTitle(const std::string& title) {
  if (widget_) widget_->setWindowTitle(FromGbk(title));
}

ui::Control* QtWindow::FindControl(const std::string& name) {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.get();
}

}  // namespace platform::qt
