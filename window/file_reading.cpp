/*
 * Reads a file on a second thread while the calling one waits, at first silently and then behind a
 * progress display that can cancel. The two threads meet in shared_read: the reader fills it and
 * marks it finished, and the caller takes the outcome only after joining.
 */
#include "file_reading.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "framework/dialogs.h"
#include "resource.h"
#include "status_texts.h"

namespace {

// What the reading thread and the window's share.
struct shared_read {
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> valuesRead{0};
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::condition_variable ended;
    // The result and the failure are not atomic: the reader writes them, and the caller looks at
    // them only after join().
    loaded_file result;
    std::exception_ptr failure;
};

// Ends the read however the wait ends, so that nothing outlives what it reads into.
class reading_thread {
  public:
    reading_thread(shared_read& shared, const std::string& path, file_kind kind,
                   std::int32_t lastValue)
        : m_shared(shared), m_thread([&shared, path, kind, lastValue] {
              try {
                  read_control control;
                  control.valuesRead = &shared.valuesRead;
                  control.cancel = &shared.cancel;
                  shared.result = loadFile(path, kind, lastValue, control);
              } catch (...) {
                  // An exception that left the thread's function would end the program, so it is
                  // kept here and thrown again by the caller.
                  shared.failure = std::current_exception();
              }
              // Set under the lock, so that the waiting side cannot miss the notice between
              // testing finished and going to sleep.
              const std::lock_guard lock(shared.mutex);
              shared.finished.store(true);
              shared.ended.notify_all();
          }) {}
    reading_thread(const reading_thread&) = delete;
    reading_thread& operator=(const reading_thread&) = delete;
    ~reading_thread() { join(); }

    void join() {
        if (m_thread.joinable()) {
            // If the wait is left by an exception, the destructor comes here with the read still
            // going; without the cancel it would wait for the file's end.
            if (!m_shared.finished.load()) {
                m_shared.cancel.store(true);
            }
            m_thread.join();
        }
    }

  private:
    shared_read& m_shared;
    std::thread m_thread;
};

}  // namespace

QString readingProgressText(const std::string& path, std::int64_t values) {
    return QString::fromUtf8(kReadingFormat)
        .arg(QFileInfo(QString::fromStdString(path)).fileName(),
             QString::fromStdString(countText(static_cast<std::uint64_t>(values))));
}

loaded_file readFileShowingProgress(ui_services& ui, QWidget* owner, const std::string& path,
                                    file_kind kind, std::int32_t lastValue) {
    // Declared before the thread, and so destroyed after it has been joined.
    shared_read shared;
    reading_thread reading(shared, path, kind, lastValue);
    bool waited = false;
    {
        std::unique_lock lock(shared.mutex);
        waited = shared.ended.wait_for(lock, std::chrono::milliseconds(kReadMomentMilliseconds),
                                       [&shared] { return shared.finished.load(); });
    }
    if (!waited) {
        const bool completed = ui.waitWithProgress(
            owner, [&] { return readingProgressText(path, shared.valuesRead.load()); },
            [&shared] { return shared.finished.load(); });
        if (!completed) {
            shared.cancel.store(true);
        }
    }
    reading.join();
    if (shared.failure) {
        std::rethrow_exception(shared.failure);
    }
    // A cancel counts even if the read completed meanwhile: its result is dropped and the caller
    // gets its own lastValue back.
    if (shared.cancel.load()) {
        loaded_file cancelled;
        cancelled.failure = load_failure::cancelled;
        cancelled.lastValue = lastValue;
        return cancelled;
    }
    return std::move(shared.result);
}
