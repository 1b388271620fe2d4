// Feeds a fuzz target every file below its seed folders, then a fixed, repeatable series of
// mutations of them, so a plain test run covers what the fuzzer starts from.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using bytes = std::vector<std::uint8_t>;

bytes mutate(bytes input, std::mt19937& random) {
    static const char interesting[] = " \t\r\n;.-+0123456789eE*\xff";
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        switch (random() % 4) {
            case 0:
                if (!input.empty() && at < input.size()) {
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 1:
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
                    const std::size_t length = 1 + random() % (input.size() - from);
                    const bytes slice(input.begin() + static_cast<std::ptrdiff_t>(from),
                                      input.begin() + static_cast<std::ptrdiff_t>(from + length));
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), slice.begin(),
                                 slice.end());
                }
                break;
        }
    }
    if (input.size() > (1u << 12)) {
        input.resize(1u << 12);
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bytes> seeds{bytes{}};
    for (int i = 1; i < argc; ++i) {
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
    const std::size_t perSeed = std::max<std::size_t>(20, 20000 / seeds.size());
    std::mt19937 random(20261222);
    std::size_t runs = 0;
    for (const bytes& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        bytes current = seed;
        for (std::size_t i = 0; i < perSeed; ++i) {
            current = mutate(i % 50 == 0 ? seed : current, random);
            LLVMFuzzerTestOneInput(current.data(), current.size());
            ++runs;
        }
    }
    std::printf("%zu seeds, %zu mutations, no fault\n", seeds.size(), runs);
    return 0;
}
