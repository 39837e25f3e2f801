/*
 * Converts the program's UTF-8 texts into Qt strings. QtText turns every carriage return into a
 * line feed.
 */
#include "ui/qt_text.h"

namespace flow::ui {

QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QChar('\r'), QChar('\n'));
}

// Quotes toggle a flag and are dropped, so a comma inside quotes stays in its item. Example:
// "a,b",c gives a,b and c. Empty text gives no items, while a, gives a and an empty item.
QStringList CommaTextItems(std::string_view text) {
    QStringList items;
    const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString item;
    bool quoted = false;
    for (const QChar c : all) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.isEmpty() || !items.isEmpty()) {
        items << item;
    }
    return items;
}

} // namespace flow::ui
