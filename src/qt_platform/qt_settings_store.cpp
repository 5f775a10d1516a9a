#include "qt_platform/qt_settings_store.h"

#include <QSettings>
#include <QStringList>

namespace jx {
namespace {

QString KeyPath(const std::string& section, const std::string& key) {
    QString s = QString::fromStdString(section);
    s.replace('\\', '/');
    return s + "/" + QString::fromStdString(key);
}

QSettings Open(const std::string& app) {
    const QString name = QString::fromStdString(app);
    return QSettings(QSettings::IniFormat, QSettings::UserScope, name, name);
}

}  // namespace

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                        const std::string& def) {
    QSettings s = Open(app);
    const QVariant v = s.value(KeyPath(section, key));
    if (!v.isValid()) return def;
    // An unquoted INI value with commas (a field list written by another tool) reads as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(',').toStdString();
    return v.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
    QSettings s = Open(app);
    s.setValue(KeyPath(section, key), QString::fromStdString(value));
}

}  // namespace jx
