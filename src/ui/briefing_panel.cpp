#include "ui/briefing_panel.h"

#include "ui/qt_text.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace flow::ui {

namespace {

constexpr int kTextNotAvailable = 176;
// Title on top, the picture below it, the memos from y = 190 on.
constexpr QRect kTitleArea{4, 2, kBriefingPanelWidth - 8, 34};
constexpr QRect kImageArea{4, 38, kBriefingPanelWidth - 8, 148};
constexpr int kMemoFontPixels = 11;

QString Lines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) {
        text << QString::fromStdString(line);
    }
    return text.join('\n');
}

QLabel* Memo(QWidget* parent, const QString& name) {
    auto* memo = new QLabel(parent);
    memo->setObjectName(name);
    memo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = memo->font();
    font.setPixelSize(kMemoFontPixels);
    memo->setFont(font);
    return memo;
}

void Place(QLabel* memo, const MemoGeometry& at) {
    memo->setGeometry(at.left, at.top, at.width, at.height);
}

} // namespace

BriefingPanel::BriefingPanel(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), image_(new QLabel(this)),
      notAvailable_(new QLabel(this)) {
    setObjectName("PIdImg");
    setFixedWidth(kBriefingPanelWidth);
    title_->setObjectName("MIdTitle");
    title_->setGeometry(kTitleArea);
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    image_->setObjectName("ImIdent");
    image_->setGeometry(kImageArea);
    image_->setAlignment(Qt::AlignCenter);
    notAvailable_->setObjectName("LIdImgNotAvailable");
    notAvailable_->setGeometry(kImageArea);
    notAvailable_->setAlignment(Qt::AlignCenter);
    notAvailable_->setWordWrap(true);
    for (int i = 0; i < kMemoPairs; ++i) {
        left_[static_cast<std::size_t>(i)] = Memo(this, QString("MIdL%1").arg(i));
        right_[static_cast<std::size_t>(i)] = Memo(this, QString("MIdR%1").arg(i));
    }
    Show({}, InitialBriefingLayout(), Texts());
}

void BriefingPanel::Show(const Briefing& briefing, const BriefingLayout& layout,
                         const Texts& texts) {
    title_->setText(QString::fromStdString(briefing.title));
    notAvailable_->setText(QtText(texts.LangText(kTextNotAvailable)));
    for (std::size_t i = 0; i < left_.size(); ++i) {
        left_[i]->setText(Lines(briefing.left[i]));
        right_[i]->setText(Lines(briefing.right[i]));
        Place(left_[i], layout.left[i]);
        Place(right_[i], layout.right[i]);
    }
    image_->clear();
    if (layout.showImage && layout.picture) {
        const RgbImage& picture = *layout.picture;
        const QImage decoded(picture.pixels.data(), picture.width, picture.height,
                             picture.width * 3, QImage::Format_RGB888);
        image_->setPixmap(QPixmap::fromImage(decoded).scaled(kImageArea.size(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    }
    image_->setVisible(layout.showImage);
    notAvailable_->setVisible(layout.showNotAvailable);
    setFixedHeight(layout.panelHeight);
}

} // namespace flow::ui
