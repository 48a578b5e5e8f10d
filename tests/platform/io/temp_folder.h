// A fresh folder under /tmp for one test, removed with everything in it at scope exit.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace hh::testing {

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/hh-io-test-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
    }
    ~TempFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        // A test may have taken write permission away; give it back so removal works.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
        }
        ::chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << "could not write " << path;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when chmod cannot keep this process out of a folder (root, or some capability):
// checked by trying, since uid 0 alone does not say it for sure.
inline bool PermissionsAreIgnored(const TempFolder& scratch) {
    std::string folder = scratch / "probe-readonly";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0500);
    std::string probe = folder + "/probe";
    std::ofstream out(probe);
    bool wrote = out.good();
    out.close();
    ::unlink(probe.c_str());
    ::chmod(folder.c_str(), 0700);
    std::filesystem::remove(folder);
    return wrote;
}

}  // namespace hh::testing
