// Feeds a fuzz target every file below its seed folders, then a fixed, repeatable series of
// mutations of them, so a plain test run covers what the fuzzer starts from. It then checks
// that the inputs met every outcome the target was registered with:
//   TARGET [--max-len=BYTES] [--runs=N] [--expect=OUTCOME,...] SEED_FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_outcome.h"

// The target linked with this driver defines it. Its return value goes unread here, since a broken
// check aborts the process instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using bytes = std::vector<std::uint8_t>;

// Outcomes are named by literals, met often: a pointer seen before costs no string.
std::vector<const char*>& seenNames() {
    // Holds the pointers themselves, so a name must stay alive until main has read the list.
    static std::vector<const char*> names;
    return names;
}

// Copying into a set merges equal names that were stored from different addresses, and sorts them
// for printing.
std::set<std::string> seen() {
    return {seenNames().begin(), seenNames().end()};
}

// Takes its input by value, so the caller's seed stays intact, and applies 1 to 8 random edits to
// the copy.
bytes mutate(bytes input, std::mt19937& random, std::size_t maxLength) {
    static const char interesting[] = " \t\r\n;.-+0123456789eE*\xff";
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        // May equal the size, which lets an insertion append; the erase case must therefore test
        // for it, and then does nothing.
        const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        switch (random() % 4) {
            case 0:
                if (!input.empty() && at < input.size()) {
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 1:
                // The subtracted 1 keeps the literal's closing NUL out of the choice.
                input.insert(
                    input.begin() + static_cast<std::ptrdiff_t>(at),
                    static_cast<std::uint8_t>(interesting[random() % (sizeof interesting - 1)]));
                break;
            case 2:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                             static_cast<std::uint8_t>(random()));
                break;
            default:
                if (!input.empty()) {
                    // Duplicate a slice: long lines and many lines.
                    const std::size_t from = random() % input.size();
                    // Never runs past the end: with 10 bytes and from at 7, the length is 1 to 3.
                    const std::size_t length = 1 + random() % (input.size() - from);
                    // A copy, because a vector can't insert a range of its own elements.
                    const bytes slice(input.begin() + static_cast<std::ptrdiff_t>(from),
                                      input.begin() + static_cast<std::ptrdiff_t>(from + length));
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), slice.begin(),
                                 slice.end());
                }
                break;
        }
    }
    // Cut once, after the last edit, as repeated slices can double the input each time.
    if (input.size() > maxLength) {
        input.resize(maxLength);
    }
    return input;
}

std::vector<std::string> listOf(std::string_view text) {
    std::vector<std::string> items;
    std::istringstream split{std::string(text)};
    for (std::string item; std::getline(split, item, ',');) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace

void noteOutcome(const char* name) {
    std::vector<const char*>& names = seenNames();
    // Compares addresses, not text.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    }
}

int main(int argc, char** argv) {
    std::size_t maxLength = 1u << 12;
    std::size_t budget = 20000;
    std::vector<std::string> expected;
    // Starts with the empty input, which also keeps the division by seeds.size() below from
    // dividing by zero.
    std::vector<bytes> seeds{bytes{}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--max-len=")) {
            maxLength = std::strtoull(argv[i] + 10, nullptr, 10);
            continue;
        }
        if (argument.starts_with("--runs=")) {
            budget = std::strtoull(argv[i] + 7, nullptr, 10);
            continue;
        }
        if (argument.starts_with("--expect=")) {
            expected = listOf(argument.substr(9));
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>());
        }
    }
    // A fixed budget, spread over the seeds, keeps the test quick however many there are.
    const std::size_t perSeed = std::max<std::size_t>(20, budget / seeds.size());
    // One generator serves all seeds in turn, so adding a seed changes the mutations of those
    // after it.
    std::mt19937 random(20261222);
    std::size_t runs = 0;
    for (const bytes& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        bytes current = seed;
        for (std::size_t i = 0; i < perSeed; ++i) {
            // Edits pile up on the previous result, and every 50th run starts again from the seed.
            current = mutate(i % 50 == 0 ? seed : current, random, maxLength);
            LLVMFuzzerTestOneInput(current.data(), current.size());
            ++runs;
        }
    }
    // Reached only when no input aborted, which is what lets the summary say "no fault".
    const std::set<std::string> met = seen();
    std::printf("%zu seeds, %zu mutations, no fault; outcomes met:", seeds.size(), runs);
    for (const std::string& outcome : met) {
        std::printf(" %s", outcome.c_str());
    }
    std::printf("\n");
    int missing = 0;
    for (const std::string& outcome : expected) {
        if (met.count(outcome) == 0) {
            std::printf("never met: %s\n", outcome.c_str());
            ++missing;
        }
    }
    // Only an expected outcome that was never met fails the run; extra ones are just printed.
    return missing == 0 ? 0 : 1;
}
