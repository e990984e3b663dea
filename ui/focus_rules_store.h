#pragma once
// The rules of profiles that follow the focused application and the switch
// for the whole feature, kept in the user's settings file beside the
// language. A hand-edited entry that is not a usable rule is skipped; the
// rest still load.
#include <QString>

#include "profile/focus_rules.h"

namespace r88::ui {

class CFocusRulesStore {
public:
    // The settings file at path (SettingsFilePath() in the application).
    explicit CFocusRulesStore(QString path) : path_(std::move(path)) {}

    // Off with no rules when nothing is stored; at most kMaxFocusRules rules.
    FocusRuleSettings Load() const;
    // Unusable rules are not written. The file is replaced whole (written
    // beside it, then renamed over it).
    void Save(const FocusRuleSettings& settings);

private:
    QString path_;
};

}  // namespace r88::ui
