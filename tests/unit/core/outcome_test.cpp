#include "core/outcome.h"

#include <gtest/gtest.h>

#include <string>

namespace flow {
namespace {

// Some of the program's texts are empty in a language, so a reason may be empty too: a failure
// is told by done(), never by the reason's length.
TEST(OutcomeTest, AFailureWithAnEmptyReasonStaysAFailure) {
    EXPECT_TRUE(Outcome{}.done());
    EXPECT_FALSE(Outcome::Failed("").done());
    EXPECT_FALSE(Result<int>::Failed("").done());
    EXPECT_FALSE(Result<std::string>(Outcome::Failed("")).done());
}

TEST(OutcomeTest, ResultCarriesTheValueOrTheReasonWordForWord) {
    const Result<std::string> read = std::string("content");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "content");
    EXPECT_EQ(read->size(), 7U);
    EXPECT_EQ(read.reason(), "");

    const Result<std::string> failed = Outcome::Failed("Can´t find file ");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.reason(), "Can´t find file ");
    EXPECT_EQ(Outcome::Failed("--lang needs de or en").reason(), "--lang needs de or en");
}

} // namespace
} // namespace flow
