/*
 * Tests WithMnemonics against a table of cases. Each caption gets an ampersand before its first
 * letter that is neither in the taken string nor already used by an earlier caption, compared
 * without case. Digits and blanks are skipped. An ampersand already in the text is doubled. A
 * caption with no free letter stays unmarked.
 */
#include "ui/mnemonics.h"

#include <gtest/gtest.h>

namespace flow::ui {
namespace {

TEST(Mnemonics, EachCaptionGetsTheFirstLetterNoOtherHolds) {
    struct Case {
        const char* what;
        QStringList captions;
        QString taken;
        QStringList marked;
    };
    // In the "no free letter left" case, the first "ab" holds a, so the second "ab" takes b. A
    // third "ab" then finds both letters held and gets no mark.
    const Case cases[] = {
        {"first letters", {"File", "Measuring", "Help"}, "", {"&File", "&Measuring", "&Help"}},
        {"a letter of a command is skipped",
         {"View", "Interface"},
         "VIAD",
         {"Vi&ew", "I&nterface"}},
        {"an earlier caption holds the letter",
         {"Options", "Optionen"},
         "",
         {"&Options", "O&ptionen"}},
        {"upper and lower case are one letter", {"Datei", "Ansicht"}, "d", {"D&atei", "A&nsicht"}},
        {"each caption its own first letter", {"ab", "ba"}, "", {"&ab", "&ba"}},
        {"no free letter left", {"ab", "ab"}, "", {"&ab", "a&b"}},
        {"nothing left at all", {"ab", "ab", "ab"}, "", {"&ab", "a&b", "ab"}},
        {"an ampersand of the text shows as written", {"A&B"}, "A", {"A&&&B"}},
        {"digits and blanks are no letters", {"1 x"}, "", {"1 &x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithMnemonics(c.captions, c.taken), c.marked) << c.what;
    }
}

} // namespace
} // namespace flow::ui
