#pragma once

#include <QString>
#include <QStringList>

namespace flow::ui {

// The captions with the letter that opens each with Alt marked by '&': the first letter of the
// caption that no earlier caption and none of the `taken` letters (the Alt shortcuts of the
// commands) holds. A caption without a free letter gets no mark. An '&' of the caption itself is
// doubled, so that it shows as written.
QStringList WithMnemonics(const QStringList& captions, const QString& taken);

} // namespace flow::ui
