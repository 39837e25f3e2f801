/*
 * Marks captions in their order, so an earlier caption claims a letter first. Letters are compared
 * upper-cased, and the scan runs after '&' is doubled, so a doubled '&' is never chosen because it
 * is not a letter.
 */
#include "ui/mnemonics.h"

namespace flow::ui {

QStringList WithMnemonics(const QStringList& captions, const QString& taken) {
    QString used = taken.toUpper();
    QStringList marked;
    for (const QString& caption : captions) {
        QString text = caption;
        text.replace('&', "&&");
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toUpper();
            if (text[i].isLetter() && !used.contains(letter)) {
                used += letter;
                text.insert(i, '&');
                break;
            }
        }
        marked << text;
    }
    return marked;
}

} // namespace flow::ui
