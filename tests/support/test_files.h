#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files for tests: a scratch folder of their own, and the few file kinds they write.
namespace test_support {

// A new empty folder under the system's temporary folder, removed with everything in it
// when the object goes.
class scratch_dir {
  public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

// Writes the bytes as they are (no line-end translation); throws when it cannot.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The whole file as bytes; throws when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// The whole file as bytes, or nothing when there is no such file.
std::optional<std::string> readFileIfPresent(const std::filesystem::path& path);

// Every file and folder below folder, each with its kind, size, time and (when it can be
// read) contents: two states compare equal when nothing was created, changed or emptied.
std::map<std::string, std::string> folderState(const std::filesystem::path& folder);

// A machine file as Quorrel writes its lines' numbers: "NN VVV" a line, one per value,
// mailboxes from 00.
std::string machineFileText(const std::vector<int>& values);
// One value a line, for inbox and outbox files.
std::string valueLines(const std::vector<int>& values);

}  // namespace test_support
