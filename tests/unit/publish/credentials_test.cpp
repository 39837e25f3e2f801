#include "publish/credentials.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace flow {
namespace {

TEST(Credentials, FileTextGivesUserAndPasswordExactly) {
    struct Case {
        std::string_view text;
        std::optional<Credentials> credentials;
    };
    const Case cases[] = {
        {"USER=station\nPASSWORD=s3cret\n", Credentials{"station", "s3cret"}},
        {"# line 3\r\nUSER=station 7\r\n\r\nPASSWORD= a=b c \r\n",
         Credentials{"station 7", " a=b c "}},
        {"PASSWORD=x\nUSER=u", Credentials{"u", "x"}},
        {"USER=anonymous-with-no-password\n", Credentials{"anonymous-with-no-password", ""}},
        {"", std::nullopt},
        {"PASSWORD=x\n", std::nullopt},
        {"USER=\nPASSWORD=x\n", std::nullopt},
        {"USER=a\nUSER=b\n", std::nullopt},
        {"USER=a\nPASSWORD=x\nPASSWORD=y\n", std::nullopt},
        {"user=a\n", std::nullopt},
        {"USER=a\nPASSWRD=x\n", std::nullopt},
        {" USER=a\n", std::nullopt},
        {"USER=a\nPASSWORD=x\r\r\n", std::nullopt},
        {std::string_view("USER=a\nPASSWORD=x\0y\n", 21), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCredentials(c.text), c.credentials) << c.text;
    }
}

TEST(Credentials, FileThatCannotServeSaysWhy) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flow_credentials_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "good.txt") << "USER=u\nPASSWORD=p\n";
    std::ofstream(dir / "typo.txt") << "USR=u\n";
    std::ofstream(dir / "large.txt") << "USER=u\nPASSWORD=" << std::string(5000, 'x') << "\n";
    struct Case {
        const char* name;
        CredentialsProblem problem;
    };
    for (const Case& c : {Case{"good.txt", CredentialsProblem::None},
                          Case{"typo.txt", CredentialsProblem::Malformed},
                          Case{"large.txt", CredentialsProblem::TooLarge},
                          Case{"missing.txt", CredentialsProblem::Unreadable}}) {
        const CredentialsFile file = ReadCredentialsFile(dir / c.name);
        EXPECT_EQ(file.problem, c.problem) << c.name;
        EXPECT_EQ(file.credentials.has_value(), c.problem == CredentialsProblem::None) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST(Credentials, EnvironmentNeedsTheUser) {
    unsetenv("FLOWMON_MQTT_USER");
    setenv("FLOWMON_MQTT_PASSWORD", "p", 1);
    EXPECT_FALSE(CredentialsFromEnvironment().has_value());
    setenv("FLOWMON_MQTT_USER", "u", 1);
    EXPECT_EQ(CredentialsFromEnvironment(), (Credentials{"u", "p"}));
    unsetenv("FLOWMON_MQTT_PASSWORD");
    EXPECT_EQ(CredentialsFromEnvironment(), (Credentials{"u", ""}));
    unsetenv("FLOWMON_MQTT_USER");
}

} // namespace
} // namespace flow
