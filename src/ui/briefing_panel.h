#pragma once

#include "core/texts.h"
#include "sensor/briefing.h"

#include <QWidget>

#include <array>

class QLabel;

namespace flow::ui {

// The panel "PIdImg" beside the identification grid: the briefing of the selected sensor type,
// its title, picture and the memo pairs, placed as the briefing layout says.
class BriefingPanel final : public QWidget {
    Q_OBJECT

public:
    explicit BriefingPanel(QWidget* parent = nullptr);

    void Show(const Briefing& briefing, const BriefingLayout& layout, const Texts& texts);

private:
    QLabel* title_;
    QLabel* image_;
    QLabel* notAvailable_;
    std::array<QLabel*, kMemoPairs> left_{};
    std::array<QLabel*, kMemoPairs> right_{};
};

} // namespace flow::ui
