#include "activity_watch.h"

#include <QCoreApplication>
#include <QEvent>

activity_watch::activity_watch(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

activity_watch::~activity_watch() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool activity_watch::seenWithin(int milliseconds) const {
    return m_lastSeen.isValid() && m_lastSeen.elapsed() < milliseconds;
}

bool activity_watch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            m_lastSeen.start();
            break;
        // A call that came by D-Bus, as a screen reader's questions come, is delivered to
        // the object that answers it; Qt's own timers queue calls too, to objects of theirs.
        case QEvent::MetaCall:
            if (watched != nullptr && (watched->inherits("QDBusVirtualObject") ||
                                       watched->inherits("QDBusAbstractAdaptor"))) {
                m_lastSeen.start();
            }
            break;
        default:
            break;
    }
    return false;
}
