#pragma once

#include "spreadsheet/sheet.h"
#include "spreadsheet/zip_archive.h"

#include <QXmlStreamReader>

#include <functional>
#include <string>

namespace flow {

// A stream reader over one XML part of a workbook. Workbook parts never carry a document type,
// so one with a DTD (entity expansion) is refused outright.
class XmlPart {
public:
    // Hands over the next piece of a part: empty at its end.
    using Source = std::function<WorkbookError(std::string& piece)>;

    explicit XmlPart(const std::string& bytes);
    // A part read piece by piece, so that only a piece at a time lies in memory.
    explicit XmlPart(Source source);

    QXmlStreamReader& reader() { return reader_; }
    // The next token, with the next piece read in when the one before has run out.
    QXmlStreamReader::TokenType Next();
    // The next start element, or false at the end of the part.
    bool NextElement();
    // Whether the part ended without an error in the XML, a DTD or an error of its source.
    WorkbookError Finish();
    // The text of the current element and of all elements inside it that `keep` accepts, read
    // up to its end element.
    template <typename Keep> std::string ElementText(Keep keep);

private:
    QByteArray bytes_;
    QXmlStreamReader reader_;
    Source source_;
    WorkbookError sourceError_ = WorkbookError::None;
    bool refused_ = false;
};

// The pieces of a zip entry for an XmlPart, with the inflated bytes told to `progress`.
XmlPart::Source EntrySource(ZipEntry& entry, const ReadProgress& progress);

template <typename Keep> std::string XmlPart::ElementText(Keep keep) {
    std::string text;
    int depth = 1;
    int skippedFrom = 0; // depth of an element whose text is left out, 0 for none
    while (depth > 0 && !reader_.atEnd()) {
        switch (Next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (skippedFrom == 0 && !keep(reader_)) {
                skippedFrom = depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == skippedFrom) {
                skippedFrom = 0;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (skippedFrom == 0) {
                text += reader_.text().toString().toStdString();
            }
            break;
        case QXmlStreamReader::DTD:
            refused_ = true;
            return text;
        default:
            break;
        }
    }
    return text;
}

} // namespace flow
