#include "framework/settings.h"

#include <QSettings>

namespace {

const QString kRecentFileSection = QStringLiteral("Recent File List");

// Entries are numbered from 1.
QString entryName(int number) {
    return QStringLiteral("File%1").arg(number);
}

}  // namespace

settings_factory userSettings(const QString& registryKey, const QString& appName) {
    return [registryKey, appName] { return std::make_unique<QSettings>(registryKey, appName); };
}

void recent_file_list::ReadList(QSettings& settings) {
    m_entries.clear();
    settings.beginGroup(kRecentFileSection);
    for (int i = 1; i <= m_size; ++i) {
        const QString path = settings.value(entryName(i)).toString();
        if (!path.isEmpty()) {
            m_entries.push_back(path);
        }
    }
    settings.endGroup();
}

void recent_file_list::WriteList(QSettings& settings) const {
    settings.beginGroup(kRecentFileSection);
    settings.remove(QString());
    for (int i = 0; i < m_entries.size(); ++i) {
        settings.setValue(entryName(i + 1), m_entries[i]);
    }
    settings.endGroup();
    settings.sync();
}

void recent_file_list::Add(const QString& path) {
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_size) {
        m_entries.removeLast();
    }
}
