/*
 * Settings are read and written as strings under a section and key path, in one INI file for each
 * application name. Both directions go through Open, which creates the QSettings on first use and
 * then hands out the same one.
 */
#include "qt_platform/qt_settings_store.h"

#include <QSettings>
#include <QStringList>

namespace jx {
namespace {

QString KeyPath(const std::string& section, const std::string& key) {
    QString s = QString::fromStdString(section);
    // QSettings separates groups with '/'. Only the section is converted; the key is passed on as
    // it stands.
    s.replace('\\', '/');
    return s + "/" + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore() = default;
QtSettingsStore::~QtSettingsStore() = default;

QSettings& QtSettingsStore::Open(const std::string& app) {
    auto& s = open_[app];
    if (!s) {
        const QString name = QString::fromStdString(app);
        // The name serves as both organization and application, which places the file in a folder
        // of the same name.
        s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, name, name);
    }
    return *s;
}

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                        const std::string& def) {
    const QVariant v = Open(app).value(KeyPath(section, key));
    // Only an absent key gives the default; one saved with an empty value returns that empty
    // value.
    if (!v.isValid()) return def;
    // An unquoted INI value with commas (a field list written by another tool) reads as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(',').toStdString();
    return v.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
    Open(app).setValue(KeyPath(section, key), QString::fromStdString(value));
}

}  // namespace jx
