/*
 * Exercises FindHome on a temporary installed prefix (bin and share/flowmonitor) plus a user
 * config folder that starts out absent. Each test changes one file, calls Find and checks the
 * chosen config and data folders and what was written to disk. A home option beats a monitor file
 * beside the executable, which beats the user folder seeded from the shared sample.
 */
#include "core/paths.h"

#include "../sensor/temp_home.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

// An installed prefix (bin, share/flowmonitor with the sample) and a user's config folder.
class FindHomeTest : public ::testing::Test {
protected:
    FindHomeTest() {
        root_.Write("prefix/bin/flowmon", "");
        root_.Write("prefix/share/flowmonitor/MONITOR.INI", "[Sample]\n");
        root_.Write("prefix/share/flowmonitor/TYPE.INI", "shared");
    }

    // Arguments go in the order option, executable folder, user folder; nullopt stands for running
    // without a home option.
    Home Find(std::optional<std::filesystem::path> option = std::nullopt) const {
        return FindHome({std::move(option), bin(), user()});
    }
    std::filesystem::path bin() const { return root_.path() / "prefix/bin"; }
    std::filesystem::path shared() const { return root_.path() / "prefix/share/flowmonitor"; }
    std::filesystem::path user() const { return root_.path() / "config/flowmonitor"; }

    test::TempHome root_;
};

TEST_F(FindHomeTest, HomeOptionHoldsEverything) {
    // A monitor file sits in bin as well, yet the option still wins and the user folder is never
    // created.
    root_.Write("prefix/bin/MONITOR.INI", "");
    const Home home = Find(root_.path() / "elsewhere");
    EXPECT_EQ(home.config, root_.path() / "elsewhere");
    EXPECT_EQ(home.data, root_.path() / "elsewhere");
    EXPECT_FALSE(std::filesystem::exists(user()));
}

TEST_F(FindHomeTest, BuildTreeUsesTheExecutablesFolder) {
    root_.Write("prefix/bin/monitor.ini", "");
    const Home home = Find();
    EXPECT_EQ(home.config, bin());
    EXPECT_EQ(home.data, bin());
    EXPECT_FALSE(std::filesystem::exists(user()));
}

// With no option and no monitor file in bin, config moves to the user folder with a copy of the
// sample, while data stays in the shared folder.
TEST_F(FindHomeTest, FirstStartCopiesTheSampleAndReadsTheInstalledData) {
    const Home home = Find();
    EXPECT_EQ(home.config, user());
    EXPECT_EQ(home.data, shared());
    EXPECT_EQ(root_.Read("config/flowmonitor/MONITOR.INI"), "[Sample]\n");
}

TEST_F(FindHomeTest, TheUsersFilesAreNeverRewritten) {
    root_.Write("config/flowmonitor/MONITOR.INI", "[Mine]\n");
    Find();
    EXPECT_EQ(root_.Read("config/flowmonitor/MONITOR.INI"), "[Mine]\n");
}

TEST_F(FindHomeTest, TheUsersOwnTypeFileTakesPrecedence) {
    root_.Write("config/flowmonitor/TYPE.INI", "mine");
    EXPECT_EQ(Find().data, user());
}

TEST_F(FindHomeTest, WithoutTheSampleTheProgramStillStarts) {
    std::filesystem::remove(shared() / "MONITOR.INI");
    const Home home = Find();
    EXPECT_EQ(home.config, user());
    EXPECT_TRUE(std::filesystem::is_directory(user()));
}

} // namespace
} // namespace flow
