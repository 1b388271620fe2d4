#pragma once

// The user's settings and the recent-file list kept in them.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

#include "animate_pace.h"
#include "framework/theme.h"
#include "status_texts.h"

class QSettings;

using settings_factory = std::function<std::unique_ptr<QSettings>()>;

// The user's settings, in the folder named after the application in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config): ~/.config/Brimlow/Brimlow.conf.
// Where only the place of earlier versions, a folder named after the registry key, holds
// them, they are read from there once.
settings_factory userSettings(const QString& registryKey, const QString& appName);
// The user's configuration folder, as the XDG base directories define it.
QString userConfigFolder();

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

// What the user chose for the window's additions, kept from one run to the next.
struct window_choices {
    // The form's size, in percent of the template's font.
    static constexpr std::array<int, 9> kZoomLevels = {75, 100, 125, 150, 175, 200, 250, 300, 400};
    static constexpr int kDefaultZoom = kActualSizePercent;
    // Animate's instructions a second.
    static constexpr int kSlowestSpeed = kSlowestAnimateSpeed;
    static constexpr int kFastestSpeed = kFastestAnimateSpeed;
    static constexpr int kDefaultSpeed = kDefaultAnimateSpeed;

    int zoomPercent = kDefaultZoom;
    int animateSpeed = kDefaultSpeed;
    // The side panel shows whenever there is a source or a list of errors to show.
    bool sidePanel = true;
    bool toolBar = true;
    window_theme theme = window_theme::system;

    bool operator==(const window_choices&) const = default;
};

// Values out of range, of a zoom that is no level or of a theme that is none, read as the
// defaults.
window_choices readChoices(QSettings& settings);
// Returns whether the settings took them.
bool writeChoices(QSettings& settings, const window_choices& choices);
