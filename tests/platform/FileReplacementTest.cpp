// A file replaced whole or not at all: the new bytes only after Commit, the old ones on every
// failure and without Commit, and no temporary file left beside it either way.

#include "platform/FileReplacement.h"

#include "tests/platform/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platformtest::TestFolder;

namespace {

// Three pieces that make "new settings\n" (one of them empty).
struct Pieces {
    // Lengths are given without the terminating zero: 4 + 0 + 9 = 13 bytes. The zero-length piece
    // in the middle must neither fail the write nor end it early.
    std::vector<platform::WritePiece> list{ { "new ", 4 }, { "", 0 }, { "settings\n", 9 } };
    static constexpr const char* kJoined = "new settings\n";
};

} // namespace

// A file that is there, and one that is not there yet.
TEST(FileReplacement, CommitReplacesTheFileAndLeavesNothingBeside)
{
    // Both passes expect the same result, so Commit has to create a missing file as well as
    // replace an existing one.
    for (const bool there : { true, false }) {
        // Declared before the replacement and therefore destroyed after it, so the folder object
        // outlives the replacement working in it.
        const TestFolder folder;
        const std::string file = folder.File("config.xml");
        if (there)
            TestFolder::Put(file, "old settings\n");
        const Pieces pieces;

        platform::FileReplacement replacement(file);
        ASSERT_TRUE(replacement.Open()) << replacement.Error();
        ASSERT_TRUE(replacement.Write(pieces.list.data(), pieces.list.size())) << replacement.Error();
        if (there) {
            EXPECT_EQ(TestFolder::Contents(file), "old settings\n") << "nothing changes before Commit";
        }
        ASSERT_TRUE(replacement.Commit()) << replacement.Error();

        EXPECT_EQ(TestFolder::Contents(file), Pieces::kJoined);
        // A temporary file left behind would show up here as a second name.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
    }
}

TEST(FileReplacement, WithoutCommitTheFileStaysAsItWas)
{
    const TestFolder folder;
    const std::string file = folder.File("config.xml");
    TestFolder::Put(file, "old settings\n");
    const Pieces pieces;
    {
        // The inner block destroys the replacement before the checks, so its destructor alone has
        // to drop the written bytes and the temporary file.
        platform::FileReplacement replacement(file);
        ASSERT_TRUE(replacement.Open());
        ASSERT_TRUE(replacement.Write(pieces.list.data(), pieces.list.size()));
    }
    EXPECT_EQ(TestFolder::Contents(file), "old settings\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });

    platform::FileReplacement cancelled(file);
    ASSERT_TRUE(cancelled.Open());
    ASSERT_TRUE(cancelled.Write(pieces.list.data(), pieces.list.size()));
    // Here the object is still alive when the folder is checked, so Cancel itself must have
    // removed the temporary file, not the destructor.
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.Commit()) << "nothing left to commit";
    EXPECT_EQ(TestFolder::Contents(file), "old settings\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
}

TEST(FileReplacement, WhatCannotBeReplacedIsRefused)
{
    const TestFolder folder;
    std::filesystem::create_directory(folder.File("config.xml"));
    TestFolder::Put(folder.File("file"), "a file, not a folder");

    // Three reasons to refuse: the target is itself a folder, its parent folder does not exist,
    // and its parent is a plain file.
    for (const std::string& path : { folder.File("config.xml"), folder.File("missing/config.xml"),
                                     folder.File("file/config.xml") }) {
        platform::FileReplacement replacement(path);
        EXPECT_FALSE(replacement.Open()) << path;
        // The message has to name the file concerned; only part of the path is compared, as the
        // rest differs from run to run.
        EXPECT_NE(replacement.Error().find("config.xml"), std::string::npos) << replacement.Error();
        const Pieces pieces;
        // After a failed Open the later steps must fail too, so a caller that goes on regardless
        // changes nothing.
        EXPECT_FALSE(replacement.Write(pieces.list.data(), pieces.list.size()));
        EXPECT_FALSE(replacement.Commit());
    }
    EXPECT_EQ(TestFolder::Contents(folder.File("file")), "a file, not a folder");
    // The two names made above are still the only ones: no attempt created the missing folder or
    // left a temporary file.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{ "config.xml", "file" }));
}
