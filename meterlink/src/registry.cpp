/*
 * Holds a registry text file as an ordered map that is loaded, edited in memory and written back
 * whole. The map is indexed by the lower-case key path while each entry keeps the first spelling
 * it was given, so lookups ignore case and the output retains it. Parsing goes through createKey
 * and setValue, the same methods callers edit with, so repeated keys and values merge. Edits reach
 * the disk only through save. After a failed load the map holds just the lines before the bad one,
 * so saving then would drop the rest.
 */
#include "registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kinterel/kinterel.h"

namespace kinterel {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool sameName(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// Reads a quoted text starting at pos; leaves pos after the closing quote.
bool unquote(const std::string& line, std::size_t& pos, std::string& out) {
    // Without an opening quote neither pos nor out is touched; a later failure leaves both partly
    // advanced.
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // The character after a backslash is taken literally, so an escaped quote does not end
            // the text. A backslash that ends the line is an error.
            if (++pos >= line.size()) return false;
            c = line[pos];
        }
        out.push_back(c);
    }
    return false;
}

}  // namespace

std::string RegistryFile::defaultPath() {
    if (const char* p = std::getenv(kRegistryEnv); p && *p) return p;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.config";
    else base = ".";
    return base + "/Kinterel/registry.reg";
}

bool RegistryFile::load(std::string& error) {
    keys_.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        // An existing file that cannot be opened must not pass for an empty registry, because the
        // next save would replace it.
        if (!std::filesystem::exists(path_)) return true;
        error = "The registry file " + path_ + " could not be read.";
        return false;
    }
    std::string line;
    Key* current = nullptr;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string key = line.substr(1, line.size() - 2);
            createKey(key);
            // Inserting into a std::map does not move its elements, so this pointer stays valid
            // while setValue works on the same map.
            current = &keys_[lower(key)];
            continue;
        }
        std::string name, value;
        std::size_t pos = 0;
        bool ok = current != nullptr;
        if (ok && line[0] == '@') pos = 1;
        else ok = ok && unquote(line, pos, name);
        ok = ok && pos < line.size() && line[pos] == '=';
        ++pos;
        // For "Version"="1.0" the name ends at 9, the value starts at 10 and pos ends at 15, the
        // line's length; trailing text fails.
        ok = ok && unquote(line, pos, value) && pos == line.size();
        if (!ok) {
            error = "The registry file " + path_ + " cannot be read at line " + std::to_string(number) + ".";
            return false;
        }
        setValue(current->name, name, value);
    }
    return true;
}

bool RegistryFile::save(std::string& error) const {
    std::ostringstream out;
    out << "; Per-user class registry\n";
    for (const auto& [id, key] : keys_) {
        out << "\n[" << key.name << "]\n";
        for (const auto& [name, value] : key.values)
            out << (name.empty() ? std::string("@") : quote(name)) << '=' << quote(value) << '\n';
    }
    const std::string text = out.str();
    std::error_code ec;
    const auto dir = std::filesystem::path(path_).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const std::string temp = path_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    ok = ok && std::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        error = "The registry file " + path_ + " could not be written.";
    }
    return ok;
}

void RegistryFile::createKey(const std::string& key) {
    auto& k = keys_[lower(key)];
    if (k.name.empty()) k.name = key;
}

void RegistryFile::setValue(const std::string& key, const std::string& name, const std::string& value) {
    createKey(key);
    auto& values = keys_[lower(key)].values;
    // Replacing in place keeps the order of values and the first spelling of the name.
    for (auto& [n, v] : values) {
        if (sameName(n, name)) {
            v = value;
            return;
        }
    }
    values.emplace_back(name, value);
}

void RegistryFile::removeTree(const std::string& key) {
    const std::string id = lower(key);
    // The trailing backslash keeps siblings out: removing Kinterel.Comm must not take
    // Kinterel.Comm.1 with it.
    const std::string prefix = id + "\\";
    std::erase_if(keys_, [&](const auto& entry) { return entry.first == id || entry.first.starts_with(prefix); });
}

bool RegistryFile::hasSubkeys(const std::string& key) const {
    const std::string prefix = lower(key) + "\\";
    // Keys sharing a prefix are adjacent in the map, so looking at the first key not below it is
    // enough.
    const auto it = keys_.lower_bound(prefix);
    return it != keys_.end() && it->first.starts_with(prefix);
}

}  // namespace kinterel
