#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/settings_store.h"

class QSettings;

namespace jx {

// Per-user INI store through QSettings; "Preferences\Fields" is kept as the group path Preferences/Fields.
// One QSettings per application name lives as long as the store, so a run of saves (the main
// window's close writes dozens) reaches the file in one write: when the event loop next runs, or
// when the store goes.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    ~QtSettingsStore() override;
    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;

private:
    QSettings& Open(const std::string& app);
    std::map<std::string, std::unique_ptr<QSettings>> open_;
};

}  // namespace jx
