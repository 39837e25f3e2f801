/*
 * Drives the password dialog that switches access modes. The constructor builds a bold label, a
 * masked field and OK and Cancel buttons, and both OK and Return hand the typed code to
 * flow::BTPWOKClick, which decides it against codes_ and settings_. The label shows the prompt in
 * blue and the outcome in blue or red. On acceptance the dialog waits through the Waiter, emits
 * modeChanged and hides. On rejection the field is cleared for another try. Each show puts
 * placeholder stars in the field and the prompt back on the label.
 */
#include "ui/pw_form.h"

#include "service/mode_texts.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace flow::ui {

namespace {

// Milliseconds passed to the Waiter between showing the accepted label and hiding the dialog.
constexpr int kAcceptWaitMs = 1000;
// Blue for the prompt and an accepted code, red for a rejected one.
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

} // namespace

TPWForm::TPWForm(Settings& settings, AccessCodes codes, Waiter& waiter, QWidget* parent)
    : QWidget(parent, Qt::Dialog), settings_(settings), codes_(std::move(codes)), waiter_(waiter),
      label_(new QLabel(this)), password_(new QLineEdit(this)), ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    setObjectName("TPWForm");
    label_->setObjectName("LPW1");
    password_->setObjectName("EPassword");
    // The label asks for the code and then tells how it fared: both belong to the field.
    label_->setBuddy(password_);
    ok_->setObjectName("BTPWOK");
    cancel_->setObjectName("BTPWCancel");
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    password_->setEchoMode(QLineEdit::Password);
    // The filter sees the field's focus-in, where the placeholder stars set by showEvent are
    // cleared before typing starts.
    password_->installEventFilter(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(password_, 1, 0, 1, 2);
    layout->addWidget(ok_, 2, 0);
    layout->addWidget(cancel_, 2, 1);
    connect(ok_, &QPushButton::clicked, this, &TPWForm::BTPWOKClick);
    connect(cancel_, &QPushButton::clicked, this, &TPWForm::BTPWCancelClick);
    connect(password_, &QLineEdit::returnPressed, this, &TPWForm::BTPWOKClick);
    // The widget is still hidden here, so this also puts the prompt on the label.
    UpdateCaptions();
}

void TPWForm::UpdateCaptions() {
    // ModeText gives a string_view, converted by its length because a view need not end in a null
    // character.
    auto text = [this](int index) {
        const std::string_view t = ModeText(settings_.language, index);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    setWindowTitle(text(ModeTextId::ChangeMode));
    ok_->setText(text(ModeTextId::OkButton));
    ok_->setToolTip(text(ModeTextId::OkHint));
    cancel_->setText(text(ModeTextId::CancelButton));
    cancel_->setToolTip(text(ModeTextId::CancelHint));
    // The field is named by the prompt before the dialog first shows, too.
    if (isHidden()) {
        ShowPrompt();
    }
}

void TPWForm::ShowPrompt() {
    const std::string_view enter = ModeText(settings_.language, ModeTextId::EnterPassword);
    ShowLabel(QString::fromUtf8(enter.data(), static_cast<qsizetype>(enter.size())), kBlue);
}

void TPWForm::ShowLabel(const QString& text, const QColor& colour) {
    label_->setText(text);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, colour);
    label_->setPalette(palette);
}

void TPWForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    password_->setText("*****");
    ShowPrompt();
}

bool TPWForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == password_ && event->type() == QEvent::FocusIn) {
        password_->clear();
    }
    // The event is passed on, not swallowed, so the field still takes the focus.
    return QWidget::eventFilter(watched, event);
}

void TPWForm::BTPWOKClick() {
    // settings_ goes by reference, so the access mode is changed inside that call; the result
    // carries the label text and the verdict.
    const PasswordResult result =
        flow::BTPWOKClick(password_->text().toStdString(), codes_, settings_);
    ShowLabel(QString::fromStdString(result.label), result.accepted ? kBlue : kRed);
    if (!result.accepted) {
        // The red label stays while the rejected code is cleared for the next try.
        password_->clear();
        return;
    }
    waiter_.Wait(kAcceptWaitMs);
    emit modeChanged();
    hide();
}

void TPWForm::BTPWCancelClick() {
    // Only hides, and settings_ stays as it was; the next show resets the field and the label.
    hide();
}

} // namespace flow::ui
