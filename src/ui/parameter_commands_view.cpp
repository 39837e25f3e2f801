/*
 * Puts the parameter commands on the settings page: a row with tool buttons for the read, write,
 * verify and standard actions, open and save buttons and the calibration check box, plus a write
 * button in each of three calibration groups. Read, write and verify go through one
 * ParameterTransfer made on first use; standard, open and save each build a short-lived
 * ParameterFileCommands over the same memory and state. After a command changes the dialog record,
 * pages_.UpdateDialog redraws the pages, and UpdateCaptions sets every text in the current
 * language.
 */
#include "ui/parameter_commands_view.h"

#include "core/main_text_ids.h"
#include "device/intel_hex.h"
#include "sensor/parameter_file_commands.h"
#include "ui/parameter_pages.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace flow::ui {

namespace {

// With the action as default action the button shows the action's text and follows its enabled
// state, so disabling the action disables the button too.
QToolButton* CommandButton(QAction* command, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setDefaultAction(command);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

ParameterCommandsView::ParameterCommandsView(QWidget* setPage, ParameterPages& pages,
                                             Context context, Commands commands)
    : QObject(setPage), pages_(pages), context_(std::move(context)), commands_(commands),
      includedCal_(new QCheckBox(setPage)), verifyKey_(new QLabel(setPage)),
      open_(new QPushButton(setPage)), save_(new QPushButton(setPage)) {
    includedCal_->setObjectName("ChBIncludedCal");
    verifyKey_->setObjectName("LVerifyKey");
    open_->setObjectName("BTSOpenParameterFile");
    save_->setObjectName("BTSSaveParameterFile");

    auto* row = new QHBoxLayout;
    row->addWidget(CommandButton(commands_.read, "BTSReadParams", setPage));
    row->addWidget(CommandButton(commands_.write, "BTSWriteParams", setPage));
    row->addWidget(CommandButton(commands_.verify, "BTSVerifyParams", setPage));
    row->addWidget(verifyKey_);
    row->addSpacing(20);
    row->addWidget(CommandButton(commands_.standard, "BTSetStandard", setPage));
    row->addWidget(open_);
    row->addWidget(save_);
    row->addSpacing(20);
    row->addWidget(includedCal_);
    // The stretch keeps the controls packed at the left.
    row->addStretch();
    // The page holds the sub-pages' control in a layout of its own: the row goes on top.
    static_cast<QVBoxLayout*>(setPage->layout())->insertLayout(0, row);

    // Each entry: the button's object name, the name of the group it goes into, the write
    // selection it starts and the text id of its tooltip.
    const std::tuple<const char*, const char*, WriteSender, int> writes[] = {
        {"BTSetCalTab", "GBLin", WriteSender::BTSetCalTab, 527},
        {"BTSetCalFlow", "GBFlowCal", WriteSender::BTSetCalFlow, 528},
        {"BTSetCalCurr", "GBOutCal", WriteSender::BTSetCalCurr, 529},
    };
    for (const auto& [name, group, sender, hint] : writes) {
        QGroupBox* box = pages_.group(group);
        auto* button = new QPushButton(box);
        button->setObjectName(name);
        auto* layout = static_cast<QGridLayout*>(box->layout());
        // The group must have a QGridLayout; the button goes into a new row under the existing
        // ones, spanning two columns, left-aligned.
        layout->addWidget(button, layout->rowCount(), 0, 1, 2, Qt::AlignLeft);
        connect(button, &QPushButton::clicked, this,
                [this, sender = sender] { ALWriteParameterExecute(sender); });
        // Kept with its tooltip id so UpdateCaptions can set the texts; all three share one
        // caption and differ only in the tooltip.
        writeButtons_.emplace_back(button, hint);
    }

    connect(commands_.read, &QAction::triggered, this,
            [this] { Transfer().ALReadParameterExecute(); });
    // The plain write goes through ALWriteParameterExecute like the group buttons, so it also
    // holds SensorWriting and takes the calibration check box into account.
    connect(commands_.write, &QAction::triggered, this,
            [this] { ALWriteParameterExecute(WriteSender::Plain); });
    connect(commands_.verify, &QAction::triggered, this,
            [this] { Transfer().ALVerifyParameterExecute(); });
    connect(commands_.standard, &QAction::triggered, this,
            &ParameterCommandsView::ALSetStandardExecute);
    connect(open_, &QPushButton::clicked, this, &ParameterCommandsView::BTSOpenParameterFileClick);
    connect(save_, &QPushButton::clicked, this, &ParameterCommandsView::BTSSaveParameterFileClick);
    // The box writes straight into the settings; UpdateCaptions copies the setting back, which
    // emits toggled only when the state differs.
    connect(includedCal_, &QCheckBox::toggled, this,
            [this](bool checked) { context_.settings.includedCal = checked; });
}

void ParameterCommandsView::UpdateCaptions() {
    const Texts& texts = context_.link.texts();
    includedCal_->setText(QtText(texts.LangText(MainTextId::IncludedCal)));
    includedCal_->setToolTip(QtText(texts.LangText(MainTextId::IncludedCalHint)));
    // Outside the manufacturer mode the box is hidden and the setting cleared.
    includedCal_->setVisible(context_.types.effects.manufacturer);
    includedCal_->setChecked(context_.settings.includedCal);
    verifyKey_->setText(QtText(texts.LangText(MainTextId::VerifyKey)));
    open_->setText(QtText(texts.LangText(MainTextId::OpenButton)));
    open_->setToolTip(QtText(texts.LangText(MainTextId::OpenHint)));
    save_->setText(QtText(texts.LangText(MainTextId::SaveButton)));
    save_->setToolTip(QtText(texts.LangText(MainTextId::SaveHint)));
    for (const auto& [button, hint] : writeButtons_) {
        button->setText(QtText(texts.LangText(MainTextId::CalibrationSetButton)));
        button->setToolTip(QtText(texts.LangText(hint)));
    }
}

// The transfer is built once, with hooks that call back into this view and its pages, and later
// calls reuse it. Type and address are set again on every call, so a sensor type or address
// changed in between applies to the next command.
ParameterTransfer& ParameterCommandsView::Transfer() {
    if (!transfer_) {
        TransferHooks hooks;
        hooks.ALStop = context_.ALStop;
        hooks.TestFocusChanged = [this] { pages_.TestFocusChanged(); };
        hooks.UpdateDialog = [this] { pages_.UpdateDialog(); };
        // Enables or disables the read, write and verify actions together, and through their
        // default actions their tool buttons.
        hooks.SerialModeItems = [this](bool enabled) {
            for (QAction* command : {commands_.read, commands_.write, commands_.verify}) {
                command->setEnabled(enabled);
            }
        };
        transfer_.emplace(context_.link, context_.memory, context_.state, context_.prompts,
                          std::move(hooks));
    }
    const tSensorType& type = context_.types.CurrentType;
    transfer_->type = TransferTypeOf(type);
    transfer_->address = CurrentDeviceAddress(context_.settings, type);
    return *transfer_;
}

bool ParameterCommandsView::ALWriteParameterExecute(WriteSender sender) {
    // SensorWriting is held until the write returns; the selection comes from the sender and the
    // check box state at the moment of the click.
    const SensorWriting writing(context_.waiter);
    return Transfer().ALWriteParameterExecute(WriteSelectionFor(sender, includedCal_->isChecked()));
}

void ParameterCommandsView::ALSetStandardExecute() {
    // A new command object is made per call over the shared memory and state; after the standard
    // values are set the pages are redrawn.
    ParameterFileCommands(context_.link.texts(), context_.link.reporter(), context_.prompts,
                          context_.memory, context_.state)
        .SetStandard(context_.types.CurrentType, context_.home);
    pages_.UpdateDialog();
}

void ParameterCommandsView::BTSOpenParameterFileClick() {
    const Texts& texts = context_.link.texts();
    // The dialog opens at the last used hex file. When no file is chosen nothing is loaded, yet
    // the pages are still redrawn.
    const auto chosen = context_.files.OpenFileName(texts.LangText(MainTextId::OpenHexTitle),
                                                    texts.LangText(MainTextId::HexFilter),
                                                    context_.memory.HexFileName);
    if (chosen) {
        // The chosen path is stored before loading, so the next dialog starts there whatever the
        // load does.
        context_.memory.HexFileName = chosen->string();
        ParameterFileCommands(texts, context_.link.reporter(), context_.prompts, context_.memory,
                              context_.state)
            .OpenParameterFile(*chosen, TransferTypeOf(context_.types.CurrentType));
    }
    pages_.UpdateDialog();
}

void ParameterCommandsView::BTSSaveParameterFileClick() {
    const Texts& texts = context_.link.texts();
    // The last path is split for the dialog: "/data/p.hex" gives the folder "/data" and the name
    // "p.hex".
    const std::filesystem::path last(context_.memory.HexFileName);
    const auto chosen = context_.files.SaveFileName(
        texts.LangText(MainTextId::WriteHexTitle), texts.LangText(MainTextId::HexFilter),
        last.parent_path(), last.filename().string(), kHexDefaultExt);
    // On cancel nothing is saved and the stored path stays as it was.
    if (chosen) {
        context_.memory.HexFileName = chosen->string();
        ParameterFileCommands(texts, context_.link.reporter(), context_.prompts, context_.memory,
                              context_.state)
            .SaveParameterFile(*chosen, TransferTypeOf(context_.types.CurrentType));
    }
}

} // namespace flow::ui
