/*
 * Wraps a QXmlStreamReader over either a whole part in memory or a Source that yields it piece by
 * piece. Next feeds another piece each time the reader runs out of data mid-document, NextElement
 * skips ahead to start elements and refuses any part with a DTD, and Finish, called after reading,
 * turns a source error, a refusal or a parse error into a WorkbookError.
 */
#include "spreadsheet/xml_part.h"

#include <algorithm>

namespace flow {

// fromRawData does not copy, so `bytes` must outlive this XmlPart.
XmlPart::XmlPart(const std::string& bytes)
    : bytes_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))),
      reader_(bytes_) {}

// The reader starts empty: the first Next meets a premature end and pulls the first piece.
XmlPart::XmlPart(Source source) : source_(std::move(source)) {}

QXmlStreamReader::TokenType XmlPart::Next() {
    QXmlStreamReader::TokenType token = reader_.readNext();
    std::string piece;
    // A premature end only means the data ran out; addData followed by readNext resumes at the
    // same point.
    while (token == QXmlStreamReader::Invalid &&
           reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError && source_) {
        sourceError_ = source_(piece);
        // An empty piece marks the end of the entry.
        if (sourceError_ != WorkbookError::None || piece.empty()) {
            source_ = nullptr; // the part ends here: what is still open stays an error
            break;
        }
        reader_.addData(QByteArray(piece.data(), static_cast<qsizetype>(piece.size())));
        token = reader_.readNext();
    }
    return token;
}

bool XmlPart::NextElement() {
    while (!refused_ && !reader_.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::DTD) {
            // The refusal is permanent: NextElement returns false from then on and Finish reports
            // NotAWorkbook.
            refused_ = true;
        } else if (token == QXmlStreamReader::StartElement) {
            return true;
        }
    }
    return false;
}

WorkbookError XmlPart::Finish() {
    if (sourceError_ != WorkbookError::None) {
        // A source error, such as Stopped, wins over the parse error it leaves behind.
        return sourceError_;
    }
    return refused_ || reader_.hasError() ? WorkbookError::NotAWorkbook : WorkbookError::None;
}

XmlPart::Source EntrySource(ZipEntry& entry, const ReadProgress& progress) {
    // The progress callback gets the bytes read so far and a total never below them, even when the
    // declared size is smaller; false from it stops the read as Stopped.
    return [&entry, progress, done = std::int64_t{0}](std::string& piece) mutable {
        const WorkbookError error = entry.Read(piece);
        done += static_cast<std::int64_t>(piece.size());
        if (error == WorkbookError::None && progress &&
            !progress(done, std::max(done, entry.declaredBytes()))) {
            return WorkbookError::Stopped;
        }
        return error;
    };
}

} // namespace flow
