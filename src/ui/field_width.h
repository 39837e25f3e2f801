#pragma once

#include <QStringList>

class QLineEdit;
class QListWidget;

namespace flow::ui {

// The width at which `edit` shows each of `texts` whole: the widest text in its font with the
// margins, frame and cursor the edit lays around it.
int LineEditWidth(const QLineEdit* edit, const QStringList& texts);

// Sizes a check list to show every item whole, without scrolling either way.
void FitCheckList(QListWidget* list);

} // namespace flow::ui
