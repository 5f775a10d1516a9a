#pragma once
#include "platform/settings_store.h"

namespace jx {

// Per-user INI store through QSettings; "Preferences\Fields" is kept as the group path Preferences/Fields.
class QtSettingsStore : public SettingsStore {
public:
    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
};

}  // namespace jx
