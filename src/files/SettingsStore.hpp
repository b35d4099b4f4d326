#pragma once
// The per-user settings store (the registry on Windows, an INI file elsewhere) as the program's
// settings use it: a store is opened from a registry-style key "\Software\<organisation>\<name>",
// and every reader replaces a value only when the stored one is present and of the right kind,
// so a missing or damaged value leaves the caller's default standing.

#include <QSettings>
#include <QString>
#include <memory>
#include <string>

namespace veldra::settings {

// "\A\B" as a settings group path "A/B".
QString GroupOf(const std::string& key);
// The store of a key "\Software\<organisation>\<application>".
std::unique_ptr<QSettings> OpenStore(const std::string& regKey);
// Whether the store of that key has ever been written.
bool StoreExists(const std::string& regKey);
// A sub-group or value of that name in the current group.
bool GroupExists(const QSettings& s, const QString& group);

bool ReadString(const QSettings& s, const QString& key, std::string& value);
bool ReadInt(const QSettings& s, const QString& key, int& value);
bool ReadFloat(const QSettings& s, const QString& key, float& value);
// true/false in any case, or a whole number (0 false); nothing else.
bool ReadBool(const QSettings& s, const QString& key, bool& value);

// Writes what is pending; false when the store could not be written.
bool Synced(QSettings& s);

}  // namespace veldra::settings
