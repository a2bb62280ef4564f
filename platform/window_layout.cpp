/*
 * Finds a window's control by exact name with a linear scan, returning the first match.
 */
#include "platform/window_layout.h"

namespace ui {

const ControlLayout* FindControl(const WindowLayout& window, const std::string& name) {
  for (const ControlLayout& c : window.controls) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace ui
