#pragma once
// SavingDialogs: the window's side of writing the open character: saving with the player's
// consent asked where it is needed, the unsaved-edits guard, the review of the changes (before
// saving, and 查看修改 with putting values back), and 恢复备份. The operations themselves are
// OpenCharacter's; here they become questions and messages.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/change_review.h"
#include "app/open_character.h"
#include "app/window_messages.h"

class SaveEditor;
class StatsTable;

class SavingDialogs {
 public:
  // What the review labels its lines with: the statistics' labels, the affix names, the slots'.
  struct ReviewLabels {
    const StatsTable& stats;
    const SaveEditor& catalogue;
    std::function<std::string(int32_t item)> slotName;
  };

  SavingDialogs(OpenCharacter& character, WindowMessages& messages, ui::Settings& settings,
                AppPaths& paths, ReviewLabels labels)
      : character_(character), messages_(messages), settings_(settings), paths_(paths),
        labels_(std::move(labels)) {}

  // "保存数据": lists the changes first when the player wants that, then saves, asking about a
  // damaged save or one changed on disk. The outcome is said (the status line or a message).
  SaveResult Save();
  // With unsaved edits, asks save / don't save / cancel: true when the caller may go on.
  bool ResolveUnsavedEdits();
  // 查看修改: lists the changes; a value put back is an edit, after which `changed` runs.
  void Review(const std::function<void()>& changed);
  // 恢复备份: lists the backups and puts the chosen one in place. The restored backup's time when
  // it was restored (the restored file is then open, its edits before gone); else nothing.
  std::optional<std::string> Restore();

  // Whether saving lists the changes first: as given, else as remembered (yes at first).
  bool ReviewsBeforeSaving() const;
  void SetReviewsBeforeSaving(bool review);
  // Runs when the setting changes (the window's check box follows it).
  std::function<void(bool)> onReviewSettingChanged;

 private:
  SaveResult SaveAsking();
  bool ReviewBeforeSaving();
  std::vector<ReviewLine> Changes() const;
  ui::TableDialog ReviewTable(const std::vector<ReviewLine>& lines, ::Text text) const;
  bool Revert(const ReviewLine& line);
  std::string CharacterName() const;

  OpenCharacter& character_;
  WindowMessages& messages_;
  ui::Settings& settings_;
  AppPaths& paths_;
  ReviewLabels labels_;
};
