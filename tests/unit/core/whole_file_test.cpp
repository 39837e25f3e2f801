/*
 * Tests WriteWholeFile, CopyWholeFile, the WholeFile writer and IsRefusal against real files in a
 * scratch folder under the system temp directory. Each test gets its own folder, named by process
 * id and test name. The fixture empties that folder when it is built and removes it when it is
 * destroyed, so leftovers from an earlier run cannot change a result. After each write the tests
 * read the bytes back and list the folder with Names, so any extra file left beside the target
 * fails the test. Success is an empty std::error_code, which is why the calls that should work are
 * wrapped in EXPECT_FALSE.
 */
#include "core/whole_file.h"
#include "file_size_limit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace flow {
namespace {

class WholeFileTest : public ::testing::Test {
protected:
    WholeFileTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the binary apart, and the test name keeps the
        // tests of one run apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("flow_whole_" + std::to_string(getpid()) + "_" + info->name());
        // Removing first clears anything a crashed earlier run left under the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~WholeFileTest() override { std::filesystem::remove_all(dir_); }

    static void Put(const std::filesystem::path& file, std::string_view bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the code under test opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted so that comparisons with an expected list do not depend on directory iteration
        // order, which is unspecified.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

TEST_F(WholeFileTest, ReplacesTheFileKeepingItsPermissions) {
    const std::filesystem::path file = dir_ / "a.txt";
    Put(file, "old");
    // An unusual mode is set on purpose, so a replacement created with default permissions would
    // show up as a difference.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    EXPECT_FALSE(WriteWholeFile(file, "new content"));
    EXPECT_EQ(Read(file), "new content");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    // Only the target remains: no temporary file used for the replacement is left in the folder.
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(WholeFileTest, CopiesAFileWhole) {
    Put(dir_ / "from.txt", "copied");
    EXPECT_FALSE(CopyWholeFile(dir_ / "from.txt", dir_ / "to.txt"));
    EXPECT_EQ(Read(dir_ / "to.txt"), "copied");
    // A missing source gives no_such_file_or_directory, and the Names check below shows that no
    // target was created for it.
    EXPECT_EQ(CopyWholeFile(dir_ / "none.txt", dir_ / "other.txt"),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(Names(), (std::vector<std::string>{"from.txt", "to.txt"}));
}

TEST_F(WholeFileTest, ALinkKeepsPointingAtTheFileItNames) {
    std::filesystem::create_directories(dir_ / "real");
    Put(dir_ / "real" / "a.txt", "old");
    std::filesystem::create_symlink(dir_ / "real" / "a.txt", dir_ / "link.txt");
    // Writing through the link must change the file it names; replacing the link itself with a
    // regular file would fail both checks that follow.
    EXPECT_FALSE(WriteWholeFile(dir_ / "link.txt", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(Read(dir_ / "real" / "a.txt"), "new");
}

TEST_F(WholeFileTest, AFailureLeavesTheOldFileAndNothingElse) {
    struct Case {
        const char* name;
        std::function<std::error_code(const std::filesystem::path& dir)> write;
        std::errc error;
    };
    const std::string big(4096, 'x');
    // Each case starts from a.txt holding "old" plus an empty subfolder, and must end with exactly
    // those two entries and a.txt unchanged.
    const Case cases[] = {
        {"the disk fills up halfway",
         [&](const std::filesystem::path& dir) {
             // big holds 4096 bytes, far more than the 100 given to the limit, and the limit lives
             // only as long as this write.
             const test::FileSizeLimit limit(100);
             return WriteWholeFile(dir / "a.txt", big);
         },
         std::errc::file_too_large},
        {"a writer that opens the path itself fails halfway",
         [&](const std::filesystem::path& dir) {
             // The limit is declared after out, so it is destroyed first; out is then destroyed
             // without a commit and must leave no temporary behind.
             WholeFile out(dir / "a.txt");
             const test::FileSizeLimit limit(100);
             std::ofstream(out.tempPath(), std::ios::binary) << big;
             return std::make_error_code(std::errc::io_error); // and does not commit
         },
         std::errc::io_error},
        {"a copy fails halfway",
         [&](const std::filesystem::path& dir) {
             // The source sits beside dir_, not inside it, so it does not show up in the Names
             // check, and it is removed before returning.
             const std::filesystem::path source =
                 dir.parent_path() / (dir.filename().string() + ".source");
             Put(source, big);
             const test::FileSizeLimit limit(100);
             const std::error_code error = CopyWholeFile(source, dir / "a.txt");
             std::filesystem::remove(source);
             return error;
         },
         std::errc::file_too_large},
        {"a folder of the name is in the way",
         [&](const std::filesystem::path& dir) { return WriteWholeFile(dir / "folder", "new"); },
         std::errc::is_a_directory},
        {"the folder is missing",
         [&](const std::filesystem::path& dir) {
             return WriteWholeFile(dir / "missing" / "a.txt", "new");
         },
         std::errc::no_such_file_or_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is rebuilt for each case, so a failing case cannot leave state behind for the
        // next one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "folder");
        Put(dir_ / "a.txt", "old");
        EXPECT_EQ(c.write(dir_), c.error);
        EXPECT_EQ(Read(dir_ / "a.txt"), "old");
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "folder"}));
    }
}

TEST_F(WholeFileTest, AFileProtectedAgainstWritingStaysUnlessTheUserMayWriteIt) {
    const std::filesystem::path file = dir_ / "a.txt";
    Put(file, "old");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const std::error_code error = WriteWholeFile(file, "new");
    // Writing in place would have been refused just so; the superuser may write anything.
    const bool refused = ::geteuid() != 0;
    EXPECT_EQ(static_cast<bool>(error), refused);
    EXPECT_EQ(Read(file), refused ? "old" : "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST(IsRefusal, TellsRefusedFilesFromFailedWrites) {
    // Permission denied, a missing path and a read-only file system count as refusals; no space on
    // the device, an I/O error and an empty code do not.
    EXPECT_TRUE(IsRefusal(std::make_error_code(std::errc::permission_denied)));
    EXPECT_TRUE(IsRefusal(std::make_error_code(std::errc::no_such_file_or_directory)));
    EXPECT_TRUE(IsRefusal(std::make_error_code(std::errc::read_only_file_system)));
    EXPECT_FALSE(IsRefusal(std::make_error_code(std::errc::no_space_on_device)));
    EXPECT_FALSE(IsRefusal(std::make_error_code(std::errc::io_error)));
    EXPECT_FALSE(IsRefusal({}));
}

} // namespace
} // namespace flow
