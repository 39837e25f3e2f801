/*
 * Gives each test its own empty directory under the system temp folder. The name combines the
 * process id with a per-process counter, so concurrent test processes and successive fixtures get
 * distinct paths. The destructor removes the directory without throwing. Write and Read move raw
 * bytes with no newline translation, which lets tests check CRLF and code-page bytes exactly.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace flow::test {

// A fresh program directory for one test, removed afterwards.
class TempHome {
public:
    TempHome() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("flow_sensor_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        // Clears any leftover directory of the same name first, so every test starts with an empty
        // folder.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempHome() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` to path()/relative, creating folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // when Write returns.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        // Returns an empty string when the file cannot be opened.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

} // namespace flow::test
