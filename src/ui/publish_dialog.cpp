/*
 * Shows a dialog for the publish settings, and reads and writes those settings in an INI file. The
 * form starts from the settings passed in. CheckEntries runs on every change, so OK is enabled
 * only while the entries can be used. choices() returns a copy of the passed settings with the
 * form's three entries applied. LoadPublishChoices and SavePublishChoices keep the enabled flag,
 * broker URL and topic prefix under the Publish group of the file.
 */
#include "ui/publish_dialog.h"

#include "core/main_text_ids.h"
#include "publish/broker_url.h"
#include "publish/publish_feed.h"
#include "service/mode_texts.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace flow::ui {

namespace {

// LoadPublishChoices treats this key as the sign that the file holds publish settings at all.
constexpr const char* kEnabledKey = "Publish/enabled";
constexpr const char* kBrokerKey = "Publish/broker";
constexpr const char* kTopicKey = "Publish/topicPrefix";
constexpr int kUrlFieldChars = 40;

// Converts with an explicit length because a string_view need not end in a null character.
QString ModeCaption(Language language, int id) {
    const std::string_view text = ModeText(language, id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TPublishForm::TPublishForm(const Texts& texts, Language language, const PublishSettings& current,
                           QWidget* parent)
    : QDialog(parent), current_(current), publish_(new QCheckBox(this)),
      brokerUrl_(new QLineEdit(this)), topicPrefix_(new QLineEdit(this)),
      ok_(new QPushButton(this)) {
    setObjectName("TPublishForm");
    publish_->setObjectName("CBPublish");
    brokerUrl_->setObjectName("EBrokerUrl");
    topicPrefix_->setObjectName("ETopicPrefix");
    ok_->setObjectName("BTPublishOK");
    auto* cancel = new QPushButton(this);
    cancel->setObjectName("BTPublishCancel");

    setWindowTitle(QtText(texts.LangText(MainTextId::PublishTitle)));
    publish_->setText(QtText(texts.LangText(MainTextId::PublishOnLabel)));
    brokerUrl_->setToolTip(QtText(texts.LangText(MainTextId::BrokerUrlHint)));
    topicPrefix_->setToolTip(QtText(texts.LangText(MainTextId::TopicPrefixHint)));
    // The placeholder only shows the expected form; choices() reads text(), so an empty field
    // stays empty.
    brokerUrl_->setPlaceholderText("mqtt://broker:1883");
    // The field is wide enough for about 40 average characters of the dialog's font.
    brokerUrl_->setMinimumWidth(fontMetrics().averageCharWidth() * kUrlFieldChars);
    ok_->setText(ModeCaption(language, ModeTextId::OkButton));
    cancel->setText(ModeCaption(language, ModeTextId::CancelButton));
    // Enter presses OK, as long as CheckEntries has left it enabled.
    ok_->setDefault(true);

    publish_->setChecked(current.enabled);
    brokerUrl_->setText(QString::fromStdString(current.brokerUrl));
    topicPrefix_->setText(QString::fromStdString(current.topicPrefix));

    auto* form = new QFormLayout;
    form->addRow(publish_);
    form->addRow(QtText(texts.LangText(MainTextId::BrokerUrlLabel)), brokerUrl_);
    form->addRow(QtText(texts.LangText(MainTextId::TopicPrefixLabel)), topicPrefix_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(publish_, &QCheckBox::toggled, this, &TPublishForm::CheckEntries);
    connect(brokerUrl_, &QLineEdit::textChanged, this, &TPublishForm::CheckEntries);
    connect(topicPrefix_, &QLineEdit::textChanged, this, &TPublishForm::CheckEntries);
    // The first call sets OK for the starting values before any edit.
    CheckEntries();
}

PublishSettings TPublishForm::choices() const {
    // Starting from current_ keeps any other PublishSettings fields as they were passed in.
    PublishSettings chosen = current_;
    chosen.enabled = publish_->isChecked();
    // Surrounding spaces are trimmed, so both the check and the caller see the cleaned text.
    chosen.brokerUrl = brokerUrl_->text().trimmed().toStdString();
    chosen.topicPrefix = topicPrefix_->text().trimmed().toStdString();
    return chosen;
}

// A broker URL that cannot be used is refused only where it is to be used; the prefix always
// makes the topics.
void TPublishForm::CheckEntries() {
    const PublishSettings chosen = choices();
    // With publishing off, any broker URL passes, even an empty one; the prefix is checked either
    // way.
    const bool urlUsable = !chosen.enabled || ParseBrokerUrl(chosen.brokerUrl).has_value();
    const bool prefixUsable = TopicPrefix(chosen.topicPrefix).has_value();
    ok_->setEnabled(urlUsable && prefixUsable);
}

void LoadPublishChoices(const std::filesystem::path& file, PublishSettings& settings) {
    const QSettings kept(QString::fromStdString(file.string()), QSettings::IniFormat);
    // A file without the enabled key leaves the settings unchanged. With that key present, a
    // missing broker or prefix key reads as an empty string.
    if (!kept.contains(kEnabledKey)) {
        return;
    }
    settings.enabled = kept.value(kEnabledKey).toBool();
    settings.brokerUrl = kept.value(kBrokerKey).toString().toStdString();
    settings.topicPrefix = kept.value(kTopicKey).toString().toStdString();
}

void SavePublishChoices(const std::filesystem::path& file, const PublishSettings& settings) {
    QSettings kept(QString::fromStdString(file.string()), QSettings::IniFormat);
    kept.setValue(kEnabledKey, settings.enabled);
    kept.setValue(kBrokerKey, QString::fromStdString(settings.brokerUrl));
    kept.setValue(kTopicKey, QString::fromStdString(settings.topicPrefix));
    // sync writes the values to the file before the function returns.
    kept.sync();
}

} // namespace flow::ui
