/*
 * Maps registry-style keys onto QSettings stores and reads typed values out of them. OpenStore and
 * StoreExists both split the key through GroupOf and use its last two parts as organisation and
 * application. Each Read function returns false and leaves value as it was when the entry is
 * absent or does not convert, so callers pass their default in as value.
 */
#include "files/SettingsStore.hpp"

#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace veldra::settings {

QString GroupOf(const std::string& key) {
  QString g = QString::fromStdString(key);
  g.replace('\\', '/');
  while (g.startsWith('/')) g.remove(0, 1);
  return g;
}

std::unique_ptr<QSettings> OpenStore(const std::string& regKey) {
  // For "\Software\Org\App" the parts are Software, Org and App: App names the application and Org
  // the organisation. A key of one part gives an empty organisation, and an empty key gives two
  // empty names.
  const QStringList parts = GroupOf(regKey).split('/', Qt::SkipEmptyParts);
  const QString application = parts.isEmpty() ? QString() : parts.last();
  const QString organisation = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation,
                                     application);
}

bool StoreExists(const std::string& regKey) {
#ifdef Q_OS_WIN
  const QStringList parts = GroupOf(regKey).split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return false;
  // On Windows the parent key, such as HKEY_CURRENT_USER\Software\Org for "\Software\Org\App", is
  // listed and its subkeys searched for the last part, ignoring case as the registry does.
  QSettings parent("HKEY_CURRENT_USER\\" + parts.mid(0, parts.size() - 1).join('\\'),
                   QSettings::NativeFormat);
  return parent.childGroups().contains(parts.last(), Qt::CaseInsensitive);
#else
  // Elsewhere the store is a file, so it exists when the file QSettings would use for that key
  // exists.
  return QFileInfo::exists(OpenStore(regKey)->fileName());
#endif
}

bool GroupExists(const QSettings& s, const QString& group) {
  return s.childGroups().contains(group) || s.childKeys().contains(group);
}

bool ReadString(const QSettings& s, const QString& key, std::string& value) {
  const QVariant v = s.value(key);
  // An invalid variant means the key is absent. A string list is refused even though it could
  // convert to text.
  if (!v.isValid() || v.typeId() == QMetaType::QStringList || !v.canConvert<QString>()) return false;
  value = v.toString().toStdString();
  return true;
}

bool ReadInt(const QSettings& s, const QString& key, int& value) {
  const QVariant v = s.value(key);
  bool ok = false;
  const int i = v.toInt(&ok);
  if (v.isValid() && ok) value = i;
  return v.isValid() && ok;
}

bool ReadFloat(const QSettings& s, const QString& key, float& value) {
  const QVariant v = s.value(key);
  bool ok = false;
  const double d = v.toDouble(&ok);
  // Only finite values no larger than 3.0e38, just under the largest float, pass, so the cast
  // cannot overflow; NaN and infinities are refused.
  ok = ok && v.isValid() && std::isfinite(d) && std::fabs(d) <= 3.0e38;
  if (ok) value = static_cast<float>(d);
  return ok;
}

bool ReadBool(const QSettings& s, const QString& key, bool& value) {
  const QVariant v = s.value(key);
  if (!v.isValid()) return false;
  if (v.typeId() == QMetaType::Bool) {
    value = v.toBool();
    return true;
  }
  const QString text = v.toString().trimmed();
  // Text true or false in any case comes next. Otherwise a whole number decides, so "2" gives true
  // and "0" false, while text such as "yes" returns false and leaves value unchanged.
  if (text.compare("true", Qt::CaseInsensitive) == 0 || text.compare("false", Qt::CaseInsensitive) == 0) {
    value = text.compare("true", Qt::CaseInsensitive) == 0;
    return true;
  }
  bool ok = false;
  const int i = text.toInt(&ok);
  if (ok) value = i != 0;
  return ok;
}

bool Synced(QSettings& s) {
  s.sync();
  // Checked after sync, so the result covers the pending writes.
  return s.status() == QSettings::NoError;
}

}  // namespace veldra::settings
