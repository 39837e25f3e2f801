#pragma once

#include "spreadsheet/sheet.h"

#include <QXmlStreamReader>

#include <string>

namespace flow {

// A stream reader over one XML part of a workbook. Workbook parts never carry a document type,
// so one with a DTD (entity expansion) is refused outright.
class XmlPart {
public:
    explicit XmlPart(const std::string& bytes);

    QXmlStreamReader& reader() { return reader_; }
    // The next start element, or false at the end of the part.
    bool NextElement();
    // Whether the part ended without an error in the XML or a DTD.
    WorkbookError Finish();
    // The text of the current element and of all elements inside it that `keep` accepts, read
    // up to its end element.
    template <typename Keep> std::string ElementText(Keep keep);

private:
    QByteArray bytes_;
    QXmlStreamReader reader_;
    bool refused_ = false;
};

template <typename Keep> std::string XmlPart::ElementText(Keep keep) {
    std::string text;
    int depth = 1;
    int skippedFrom = 0; // depth of an element whose text is left out, 0 for none
    while (depth > 0 && !reader_.atEnd()) {
        switch (reader_.readNext()) {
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
