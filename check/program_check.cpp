/*
 * Loads programs and runs the test cases on each, spread over worker threads. In checkPrograms the
 * workers draw indices from a shared counter and fill the matching result slots, while the calling
 * thread waits for the slots in order and hands each to onResult. One mutex guards the handover of
 * slots, done flags and the first failure. checkProgram turns an exception into that program's
 * error text, so the other programs still get checked.
 */
#include "program_check.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "program_loading.h"
#include "unexpected_failure.h"

namespace check {

namespace {

using clock_type = std::chrono::steady_clock;

double secondsSince(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

#ifdef __cpp_lib_jthread
using worker_thread = std::jthread;
#else
// A thread that is joined when it goes, as std::jthread is, for a C++ library without one
// (emscripten's).
class worker_thread {
  public:
    template <class Work>
    explicit worker_thread(Work&& work) : m_thread(std::forward<Work>(work)) {}
    worker_thread(worker_thread&&) noexcept = default;
    worker_thread& operator=(worker_thread&&) = delete;
    // A moved-from wrapper holds no thread, and destroying a std::thread that is still joinable
    // would end the process.
    ~worker_thread() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

  private:
    std::thread m_thread;
};
#endif

void checkLoaded(const std::string& path, const case_list& cases, std::uint64_t maxSteps,
                 bool passedDetails, program_result& result) {
    loaded_program program = loadProgram(path);
    result.loaded = program.loaded;
    result.error = std::move(program.error);
    result.details = std::move(program.details);
    if (!program.loaded) {
        return;
    }
    // Copied, not moved, because the cases below still run from program.mailboxes.
    result.mailboxes = program.mailboxes;
    if (!passedDetails) {
        result.cases.keepOnlyVerdictsOfPassed();
    }
    result.cases.reserve(cases.size());
    for (const test_case& c : cases) {
        const auto start = clock_type::now();
        case_outcome outcome = runCase(program.mailboxes, c, maxSteps);
        outcome.seconds = secondsSince(start);
        // Has to be read before the outcome is moved into the list.
        result.passed += outcome.passed ? 1 : 0;
        result.cases.push_back(std::move(outcome));
    }
}

}  // namespace

void program_result::dropOutcomes() {
    // Counted before the list is emptied, so allPassed still compares with the full number: 5
    // passed against 0 held and 5 dropped. A second call adds nothing.
    droppedOutcomes += cases.size();
    cases = {};
}

void program_result::dropMailboxes() {
    mailboxes = {};
}

program_result checkProgram(const std::string& path, const case_list& cases, std::uint64_t maxSteps,
                            bool passedDetails) {
    program_result result;
    result.path = path;
    const auto start = clock_type::now();
    try {
        cli::whileDoing("checking " + path,
                        [&] { checkLoaded(path, cases, maxSteps, passedDetails, result); });
    } catch (...) {
        // Out of memory for one submission fails that one, not the whole class.
        const std::exception_ptr failure = std::current_exception();
        // Starts afresh, so a program that failed partway keeps no outcomes or passed count and is
        // reported as not loaded. The path goes with the old result and is set again.
        result = program_result{};
        result.path = path;
        result.error = cli::failureText(failure);
    }
    result.seconds = secondsSince(start);
    return result;
}

std::vector<program_result> checkPrograms(const std::vector<std::string>& paths,
                                          const case_list& cases, std::uint64_t maxSteps,
                                          unsigned jobs,
                                          const std::function<void(program_result&)>& onResult,
                                          bool passedDetails) {
    std::vector<program_result> results(paths.size());
    std::vector<char> done(paths.size(), 0);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};

    // A failure that even a program's own report could not hold, for the caller.
    std::exception_ptr failure;

    const auto work = [&] {
        // fetch_add gives each index to one worker only, so no program is checked twice.
        for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) {
            program_result result;
            std::exception_ptr failed;
            try {
                result = checkProgram(paths[i], cases, maxSteps, passedDetails);
            } catch (...) {
                failed = std::current_exception();
                // The others stop at their next program.
                next.store(paths.size());
            }
            const std::lock_guard lock(mutex);
            results[i] = std::move(result);
            if (failed && !failure) {
                failure = failed;
            }
            done[i] = 1;
            finished.notify_all();
        }
    };
    // Eight jobs for three programs start three threads, and zero jobs still start one. The inner
    // max keeps the upper bound from falling below the lower when there are no programs, as clamp
    // requires.
    const std::size_t threads =
        std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(paths.size(), 1));
    // Declared after all that the workers use, so on return or on an exception they are joined
    // before the mutex, the slots and the counter go.
    std::vector<worker_thread> workers;
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads than asked for do the same work; with none, this one does it.
            break;
        }
    }
    if (workers.empty()) {
        work();
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::unique_lock lock(mutex);
        // Waits for a failure too, since the workers then stop taking programs and slot i might
        // never be done.
        finished.wait(lock, [&] { return done[i] != 0 || failure; });
        if (failure) {
            lock.unlock();
            std::rethrow_exception(failure);
        }
        // A finished slot is not touched again by the workers, so onResult can change it without
        // the lock while they deliver others.
        lock.unlock();
        if (onResult) {
            onResult(results[i]);
        }
    }
    return results;
}

}  // namespace check
