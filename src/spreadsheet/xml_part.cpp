#include "spreadsheet/xml_part.h"

namespace flow {

XmlPart::XmlPart(const std::string& bytes)
    : bytes_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))),
      reader_(bytes_) {}

bool XmlPart::NextElement() {
    while (!refused_ && !reader_.atEnd()) {
        const QXmlStreamReader::TokenType token = reader_.readNext();
        if (token == QXmlStreamReader::DTD) {
            refused_ = true;
        } else if (token == QXmlStreamReader::StartElement) {
            return true;
        }
    }
    return false;
}

WorkbookError XmlPart::Finish() {
    return refused_ || reader_.hasError() ? WorkbookError::NotAWorkbook : WorkbookError::None;
}

} // namespace flow
