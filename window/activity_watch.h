#pragma once

#include <QElapsedTimer>
#include <QObject>

// Notes when something besides the window's own work asks the event loop for time: the
// user's input, or a call from another process by D-Bus, as a screen reader's questions
// come, one after the answer to the last.
class activity_watch final : public QObject {
  public:
    // Watches every event of the application while it lives.
    explicit activity_watch(QObject* parent = nullptr);
    ~activity_watch() override;
    activity_watch(const activity_watch&) = delete;
    activity_watch& operator=(const activity_watch&) = delete;

    // Something came within the last `milliseconds`.
    bool seenWithin(int milliseconds) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QElapsedTimer m_lastSeen;
};
