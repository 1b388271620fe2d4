#pragma once

// The user's settings and the recent-file list kept in them.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

using settings_factory = std::function<std::unique_ptr<QSettings>()>;

// The user's settings under the registry key and the application title.
settings_factory userSettings(const QString& registryKey, const QString& appName);

class recent_file_list {
  public:
    explicit recent_file_list(int size = 0) : m_size(size) {}

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;
    // Most recent first; a path already listed moves to the front.
    void Add(const QString& path);
    const QStringList& entries() const { return m_entries; }

  private:
    int m_size;
    QStringList m_entries;
};
