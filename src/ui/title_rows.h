#pragma once

class QTableView;

namespace flow::ui {

// A grid whose first `titleRows` rows hold its column titles, as a grid with fixed rows has them,
// keeps the titles in view: they show in the header, which stays in place while the rows
// scroll, and the title rows themselves are hidden. The model keeps them, so that a row keeps
// its number and whatever reads the grid's cells reads the titles where they always were. A
// table widget's header follows the texts of its row 0; any other model gives its header data
// itself.
void KeepTitlesInHeader(QTableView* grid, int titleRows);

} // namespace flow::ui
