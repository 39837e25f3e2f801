/*
 * Draws a fixed-position side panel with a title, a picture or a not-available notice, and
 * kMemoPairs pairs of caption and text labels. Show fills the labels from a Briefing and places
 * them by a BriefingLayout. It widens the panel when the captions or texts are wider than that
 * layout allows. The constructor calls Show once with an empty briefing and InitialBriefingLayout,
 * so the panel has a size before any data arrives.
 */
#include "ui/briefing_panel.h"

#include "core/main_text_ids.h"
#include "ui/qt_text.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace flow::ui {

namespace {
// Title on top, the picture below it, the memos from y = 190 on.
constexpr QRect kTitleArea{4, 2, kBriefingPanelWidth - 8, 34};
// The picture and the not-available notice share this area; their visibility decides which one
// shows.
constexpr QRect kImageArea{4, 38, kBriefingPanelWidth - 8, 148};
constexpr int kMemoFontPixels = 11;
// Between the captions' column and the texts beside them, and after the texts.
constexpr int kMemoGap = 6;

// One label shows all lines of an entry, joined by newlines; an empty vector gives empty text.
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
    // The text can be selected with the mouse, so it can be copied.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = memo->font();
    font.setPixelSize(kMemoFontPixels);
    memo->setFont(font);
    return memo;
}

// Empty labels are skipped so that unused rows cannot widen the columns; with all labels empty the
// result is 0.
int WidestText(const std::array<QLabel*, kMemoPairs>& memos) {
    int widest = 0;
    for (const QLabel* memo : memos) {
        if (!memo->text().isEmpty()) {
            widest = std::max(widest, memo->sizeHint().width());
        }
    }
    return widest;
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
        // Named MIdL0, MIdR0 and so on, one pair for each memo row.
        left_[static_cast<std::size_t>(i)] = Memo(this, QString("MIdL%1").arg(i));
        right_[static_cast<std::size_t>(i)] = Memo(this, QString("MIdR%1").arg(i));
    }
    Show({}, InitialBriefingLayout(), Texts());
}

void BriefingPanel::Show(const Briefing& briefing, const BriefingLayout& layout,
                         const Texts& texts) {
    title_->setText(QString::fromStdString(briefing.title));
    notAvailable_->setText(QtText(texts.LangText(MainTextId::ImageNotAvailable)));
    for (std::size_t i = 0; i < left_.size(); ++i) {
        left_[i]->setText(Lines(briefing.left[i]));
        right_[i]->setText(Lines(briefing.right[i]));
    }
    // The layout's columns hold the captions of one language; a longer caption moves the texts
    // to the right instead of running into them, and the panel widens to keep them whole.
    const int captionsLeft = layout.left[0].left;
    // The first row's columns place every row. With captions at 4, texts at 80 and a widest
    // caption of 90, textsLeft is max(80, 4 + 90 + 6) = 100. With a width of 120 in the layout,
    // the texts keep 120 − 20 = 100, unless the widest text plus 6 is more.
    const int textsLeft =
        std::max(layout.right[0].left, captionsLeft + WidestText(left_) + kMemoGap);
    const int textsWidth = std::max(layout.right[0].width - (textsLeft - layout.right[0].left),
                                    WidestText(right_) + kMemoGap);
    for (std::size_t i = 0; i < left_.size(); ++i) {
        left_[i]->setGeometry(captionsLeft, layout.left[i].top, textsLeft - captionsLeft,
                              layout.left[i].height);
        right_[i]->setGeometry(textsLeft, layout.right[i].top, textsWidth, layout.right[i].height);
    }
    // The panel never gets narrower than kBriefingPanelWidth; in the example it grows to 200 only
    // if that constant is smaller.
    setFixedWidth(std::max(kBriefingPanelWidth, textsLeft + textsWidth));
    // The image is cleared first, so a layout without a picture leaves no old image behind.
    image_->clear();
    if (layout.showImage && layout.picture) {
        const RgbImage& picture = *layout.picture;
        // The pixels are read as rows of width × 3 bytes with no padding. The QImage wraps the
        // buffer without copying it, and QPixmap::fromImage makes the copy that the label keeps.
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
