/*
 * Keeps settings in a map for the life of the object, under app, section and key together, so
 * tests can fill or inspect values directly.
 */
#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/settings_store.h"

namespace jx::test {

class MemorySettingsStore : public SettingsStore {
public:
    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def) override {
        // Uses find, so asking for a missing key returns def without creating an entry.
        const auto it = values.find({app, section, key});
        return it == values.end() ? def : it->second;
    }
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override {
        values[{app, section, key}] = value;
    }
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

}  // namespace jx::test
