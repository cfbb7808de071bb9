// A file replaced whole or not at all: the new bytes only after Commit, the old ones on every
// failure and without Commit, and no temporary file left beside it either way.

#include "platform/FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder in the system's temporary folder, removed with what it holds.
class Folder {
public:
    Folder()
    {
        static int s_nFolders = 0;
        const std::string name = "stylora-replace-"
            + std::to_string(std::hash<std::string>{}(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            + '-' + std::to_string(s_nFolders++);
        m_Path = fs::temp_directory_path() / name;
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_Path;
};

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Three pieces that make "new settings\n" (one of them empty).
struct Pieces {
    std::vector<platform::WritePiece> list{ { "new ", 4 }, { "", 0 }, { "settings\n", 9 } };
    static constexpr const char* kJoined = "new settings\n";
};

} // namespace

TEST(FileReplacement, CommitReplacesTheFileAndLeavesNothingBeside)
{
    const Folder folder;
    const std::string file = folder.File("config.xml");
    Put(file, "old settings\n");
    const Pieces pieces;

    platform::FileReplacement replacement(file);
    ASSERT_TRUE(replacement.Open()) << replacement.Error();
    ASSERT_TRUE(replacement.Write(pieces.list.data(), pieces.list.size())) << replacement.Error();
    EXPECT_EQ(Contents(file), "old settings\n") << "nothing changes before Commit";
    ASSERT_TRUE(replacement.Commit()) << replacement.Error();

    EXPECT_EQ(Contents(file), Pieces::kJoined);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
}

TEST(FileReplacement, AFileThatDoesNotExistYetIsMade)
{
    const Folder folder;
    const std::string file = folder.File("dialogpos.ini");
    const Pieces pieces;

    platform::FileReplacement replacement(file);
    ASSERT_TRUE(replacement.Open()) << replacement.Error();
    ASSERT_TRUE(replacement.Write(pieces.list.data(), pieces.list.size()));
    ASSERT_TRUE(replacement.Commit()) << replacement.Error();
    EXPECT_EQ(Contents(file), Pieces::kJoined);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "dialogpos.ini" });
}

TEST(FileReplacement, WithoutCommitTheFileStaysAsItWas)
{
    const Folder folder;
    const std::string file = folder.File("config.xml");
    Put(file, "old settings\n");
    const Pieces pieces;
    {
        platform::FileReplacement replacement(file);
        ASSERT_TRUE(replacement.Open());
        ASSERT_TRUE(replacement.Write(pieces.list.data(), pieces.list.size()));
    }
    EXPECT_EQ(Contents(file), "old settings\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });

    platform::FileReplacement cancelled(file);
    ASSERT_TRUE(cancelled.Open());
    ASSERT_TRUE(cancelled.Write(pieces.list.data(), pieces.list.size()));
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.Commit()) << "nothing left to commit";
    EXPECT_EQ(Contents(file), "old settings\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
}

TEST(FileReplacement, WhatCannotBeReplacedIsRefused)
{
    const Folder folder;
    fs::create_directory(folder.File("config.xml"));
    Put(folder.File("file"), "a file, not a folder");

    for (const std::string& path : { folder.File("config.xml"), folder.File("missing/config.xml"),
                                     folder.File("file/config.xml") }) {
        platform::FileReplacement replacement(path);
        EXPECT_FALSE(replacement.Open()) << path;
        EXPECT_NE(replacement.Error().find("config.xml"), std::string::npos) << replacement.Error();
        const Pieces pieces;
        EXPECT_FALSE(replacement.Write(pieces.list.data(), pieces.list.size()));
        EXPECT_FALSE(replacement.Commit());
    }
    EXPECT_EQ(Contents(folder.File("file")), "a file, not a folder");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{ "config.xml", "file" }));
}
