#pragma once

#include "core/settings.h"
#include "core/texts.h"

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace flow::ui {

// Options / Publish Measurements: whether the records go to an MQTT broker while measuring, the
// broker's URL and the topic prefix. OK is offered only for choices the publisher can use. The
// credentials and the CA file stay in MONITOR.INI, out of sight.
class TPublishForm final : public QDialog {
    Q_OBJECT

public:
    TPublishForm(const Texts& texts, Language language, const PublishSettings& current,
                 QWidget* parent = nullptr);

    // The settings as the dialog stands.
    PublishSettings choices() const;

private:
    void CheckEntries();

    PublishSettings current_;
    QCheckBox* publish_;
    QLineEdit* brokerUrl_;
    QLineEdit* topicPrefix_;
    QPushButton* ok_;
};

// The dialog's choices are kept in the window's own settings file (flowmonitor.ini), since the
// program never writes MONITOR.INI; they stand over MONITOR.INI's keys once made.
void LoadPublishChoices(const std::filesystem::path& file, PublishSettings& settings);
void SavePublishChoices(const std::filesystem::path& file, const PublishSettings& settings);

} // namespace flow::ui
