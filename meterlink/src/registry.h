#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kinterel {

// A per-user registry kept in one text file, in the layout of a .reg export:
// "[key]" lines, then "@=" (default value) and "name"= string values.
// Key and value names compare without regard to case, as registry names do.
class RegistryFile {
public:
    // KINTEREL_REGISTRY when set, else $XDG_CONFIG_HOME (or ~/.config)/Kinterel/registry.reg.
    static std::string defaultPath();

    explicit RegistryFile(std::string path) : path_(std::move(path)) {}

    // A missing file is an empty registry. False with a sentence in error otherwise.
    bool load(std::string& error);
    // Writes beside the file and renames over it, so a failed write keeps the old one.
    bool save(std::string& error) const;

    void createKey(const std::string& key);
    // An empty name is the key's default value.
    void setValue(const std::string& key, const std::string& name, const std::string& value);
    void removeTree(const std::string& key);
    bool hasSubkeys(const std::string& key) const;

    const std::string& path() const { return path_; }

private:
    struct Key {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::string path_;
    std::map<std::string, Key> keys_;  // indexed by the lower-case key name
};

}  // namespace kinterel
