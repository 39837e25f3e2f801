#pragma once

#include "core/settings.h"
#include "core/waiter.h"
#include "service/access_mode.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace flow::ui {

// The password dialog that switches between the standard, service and manufacturer modes.
class TPWForm final : public QWidget {
    Q_OBJECT

public:
    TPWForm(Settings& settings, AccessCodes codes, Waiter& waiter, QWidget* parent = nullptr);

    void UpdateCaptions();

public slots:
    void BTPWOKClick();
    void BTPWCancelClick();

signals:
    // A code was accepted: the access mode in the settings changed.
    void modeChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLabel(const QString& text, const QColor& colour);
    // Asks for the access code.
    void ShowPrompt();

    Settings& settings_;
    AccessCodes codes_;
    Waiter& waiter_;
    QLabel* label_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace flow::ui
