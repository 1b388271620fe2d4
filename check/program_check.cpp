#include "program_check.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "program_loading.h"

namespace check {

program_result checkProgram(const std::string& path, const std::vector<test_case>& cases,
                            std::uint64_t maxSteps) {
    program_result result;
    result.path = path;
    try {
        loaded_program program = loadProgram(path);
        result.loaded = program.loaded;
        result.error = std::move(program.error);
        result.details = std::move(program.details);
        if (!program.loaded) {
            return result;
        }
        result.cases.reserve(cases.size());
        for (const test_case& c : cases) {
            result.cases.push_back(runCase(program.mailboxes, c, maxSteps));
            result.passed += result.cases.back().passed ? 1 : 0;
        }
    } catch (const std::exception& e) {
        // Out of memory for one submission fails that one, not the whole class.
        result = program_result{};
        result.path = path;
        result.error = e.what();
    }
    return result;
}

std::vector<program_result> checkPrograms(
    const std::vector<std::string>& paths, const std::vector<test_case>& cases,
    std::uint64_t maxSteps, unsigned jobs,
    const std::function<void(const program_result&)>& onResult) {
    std::vector<program_result> results(paths.size());
    std::vector<char> done(paths.size(), 0);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};

    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) {
            program_result result = checkProgram(paths[i], cases, maxSteps);
            const std::lock_guard lock(mutex);
            results[i] = std::move(result);
            done[i] = 1;
            finished.notify_one();
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(paths.size(), 1));
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done[i] != 0; });
        lock.unlock();
        if (onResult) {
            onResult(results[i]);
        }
    }
    return results;
}

}  // namespace check
