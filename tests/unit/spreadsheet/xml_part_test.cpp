/*
 * Tests that XmlPart walks start elements and their texts the same way whether it reads a whole
 * string or pulls pieces from a Source. It also checks that a part cut short ends in an error from
 * Finish.
 */
#include "spreadsheet/xml_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flow {
namespace {

// The start elements and texts of a part, as the readers walk it.
std::vector<std::string> Walk(XmlPart& part) {
    std::vector<std::string> seen;
    while (part.NextElement()) {
        const std::string name = part.reader().name().toString().toStdString();
        seen.push_back(name + "=" + part.ElementText([](QXmlStreamReader&) { return true; }));
    }
    // Finish's result is appended last, so a parse error shows as the final entry of the walk.
    seen.push_back(part.Finish() == WorkbookError::None ? "end" : "error");
    return seen;
}

// A source that hands over `text` in pieces of `size` bytes.
XmlPart::Source Pieces(const std::string& text, std::size_t size, WorkbookError last = {}) {
    // at lives in the mutable lambda, so each call continues after the previous piece. The first
    // empty piece past the end returns last.
    return [text, size, at = std::size_t{0}, last](std::string& piece) mutable {
        piece = text.substr(at, size);
        at += piece.size();
        return piece.empty() ? last : WorkbookError::None;
    };
}

TEST(XmlPart, ReadsAPartPieceByPieceAsWhole) {
    const std::string xml = "<?xml version=\"1.0\"?><sheet><row><c><v>23.5</v></c><c><is>"
                            "<t>a&amp;b äö</t></is></c></row><row/></sheet>";
    XmlPart whole(xml);
    const std::vector<std::string> expected = Walk(whole);
    ASSERT_EQ(expected.back(), "end");
    // A size of 1 splits the two-byte ä and the &amp; entity across calls, which must not change
    // the walk.
    for (std::size_t size : {1, 2, 3, 7, 64}) {
        XmlPart pieces(Pieces(xml, size));
        EXPECT_EQ(Walk(pieces), expected) << size;
    }
}

TEST(XmlPart, APartCutShortOrRefusedBySourceIsAnError) {
    const std::string xml = "<sheet><row><c><v>1</v></c></row></sheet>";
    XmlPart cut(Pieces(xml.substr(0, 20), 4));
    EXPECT_EQ(Walk(cut).back(), "error");
    // When the source itself ends with an error, Finish passes that error on.
    XmlPart refused(Pieces(xml.substr(0, 20), 4, WorkbookError::TooLarge));
    Walk(refused);
    EXPECT_EQ(refused.Finish(), WorkbookError::TooLarge);
}

} // namespace
} // namespace flow
