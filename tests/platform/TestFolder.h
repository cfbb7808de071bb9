#pragma once

// A fresh folder in the system's temporary folder for tests that make files, removed with what
// it holds; and a file's bytes read and written whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platformtest {

class TestFolder {
public:
    TestFolder()
    {
        static int s_nFolders = 0;
        // A parameterized test's name holds a "/".
        std::string name = std::string("stylora-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()
            + '-' + std::to_string(s_nFolders++);
        std::replace(name.begin(), name.end(), '/', '-');
        m_Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string File(const std::string& name) const { return (m_Path / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_Path;
};

} // namespace platformtest
