#pragma once

#include <clocale>
#include <string>

namespace flow::test {

// While it lives, the process runs under the German locale as Qt sets it from a German desktop's
// environment (decimal comma). `active()` is false where the machine lacks that locale.
class GermanLocale {
public:
    GermanLocale() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        previous_ = previous != nullptr ? previous : "C";
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

} // namespace flow::test

// Skips the rest of a test where the German locale is missing (scripts/setup.sh generates it).
#define FLOW_REQUIRE_GERMAN_LOCALE(locale)                                                         \
    if (!(locale).active()) {                                                                      \
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";                                 \
    }
