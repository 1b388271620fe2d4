/*
 * Keeps the recent files and the window's choices in an INI file below the user's configuration
 * folder. userSettings settles the path, carries over an earlier file if needed and returns a
 * factory; the readers and writers take a QSettings by reference and work inside their own group,
 * which they close again. Values read back are checked before use, so an edited or missing entry
 * falls back to the default.
 */
#include "framework/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

const QString kRecentFileSection = QStringLiteral("Recent File List");
const QString kChoicesSection = QStringLiteral("Window");
const QString kZoomEntry = QStringLiteral("Zoom");
const QString kSpeedEntry = QStringLiteral("AnimateSpeed");
const QString kSidePanelEntry = QStringLiteral("SidePanel");
const QString kToolBarEntry = QStringLiteral("ToolBar");
const QString kThemeEntry = QStringLiteral("Theme");

// Entries are numbered from 1.
QString entryName(int number) {
    return QStringLiteral("File%1").arg(number);
}

}  // namespace

QString userConfigFolder() {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return QDir::cleanPath(configured);
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

settings_factory userSettings(const QString& registryKey, const QString& appName) {
    const QString folder = userConfigFolder();
    const QString fileName = appName + QStringLiteral(".conf");
    const QString path = folder + u'/' + appName + u'/' + fileName;
    const QString earlier = folder + u'/' + registryKey + u'/' + fileName;
    // Copies once at most: as soon as the new file exists, the earlier one is no longer looked at,
    // so newer settings are not overwritten.
    if (!QFileInfo::exists(path) && QFileInfo::exists(earlier)) {
        const QSettings from(earlier, QSettings::IniFormat);
        QSettings to(path, QSettings::IniFormat);
        for (const QString& key : from.allKeys()) {
            to.setValue(key, from.value(key));
        }
        // A copy that fails leaves the settings to start afresh; the next write says so.
        to.sync();
    }
    // The path is captured by value, so the factory outlives this call; each call of it gives the
    // caller a QSettings of its own.
    return [path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
}

void recent_file_list::ReadList(QSettings& settings) {
    m_entries.clear();
    settings.beginGroup(kRecentFileSection);
    for (int i = 1; i <= m_size; ++i) {
        const QString path = settings.value(entryName(i)).toString();
        // Gaps close up: with File1 and File3 present, the list has two entries, and the next
        // write numbers them 1 and 2.
        if (!path.isEmpty()) {
            m_entries.push_back(path);
        }
    }
    settings.endGroup();
}

void recent_file_list::WriteList(QSettings& settings) const {
    settings.beginGroup(kRecentFileSection);
    // Empties the group first; otherwise a list that shrank from 4 to 2 would leave File3 and
    // File4 behind.
    settings.remove(QString());
    for (int i = 0; i < m_entries.size(); ++i) {
        settings.setValue(entryName(i + 1), m_entries[i]);
    }
    settings.endGroup();
    settings.sync();
}

void recent_file_list::Add(const QString& path) {
    // Removing before prepending moves a known path to the front without a repeat: a, b, c with c
    // added becomes c, a, b. The comparison is of exact strings, so two spellings of one path are
    // two entries.
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_size) {
        m_entries.removeLast();
    }
}

window_choices readChoices(QSettings& settings) {
    window_choices choices;
    settings.beginGroup(kChoicesSection);
    bool ok = false;
    // A missing or non-numeric entry clears ok, and the default in choices stays.
    const int zoom = settings.value(kZoomEntry).toInt(&ok);
    // Zoom must be one of the listed levels; a number between two of them is dropped, not rounded.
    // Speed below needs only to lie within its limits.
    if (ok &&
        std::ranges::find(window_choices::kZoomLevels, zoom) != window_choices::kZoomLevels.end()) {
        choices.zoomPercent = zoom;
    }
    const int speed = settings.value(kSpeedEntry).toInt(&ok);
    if (ok && speed >= window_choices::kSlowestSpeed && speed <= window_choices::kFastestSpeed) {
        choices.animateSpeed = speed;
    }
    choices.sidePanel = settings.value(kSidePanelEntry, choices.sidePanel).toBool();
    choices.toolBar = settings.value(kToolBarEntry, choices.toolBar).toBool();
    if (const auto theme = themeNamed(settings.value(kThemeEntry).toString().toStdString())) {
        choices.theme = *theme;
    }
    settings.endGroup();
    return choices;
}

bool writeChoices(QSettings& settings, const window_choices& choices) {
    settings.beginGroup(kChoicesSection);
    settings.setValue(kZoomEntry, choices.zoomPercent);
    settings.setValue(kSpeedEntry, choices.animateSpeed);
    settings.setValue(kSidePanelEntry, choices.sidePanel);
    settings.setValue(kToolBarEntry, choices.toolBar);
    settings.setValue(kThemeEntry, QString::fromUtf8(themeName(choices.theme)));
    settings.endGroup();
    // setValue may only store the value in memory; sync writes it out, so that status() can report
    // a file that could not be written.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
