/*
 * Drives the boot page of the main form through its widgets, looked up by object name, and checks
 * what the page shows. It covers the captions in both languages, the address range each memory
 * space accepts, the hex file dialogs and the status lines that a download writes. Each test reads
 * its result back from the fields, from the fixture's scripted file dialogs or from the status
 * memo, which Messages splits into lines.
 */
#include "gui_fixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace flow::ui {
namespace {

class BootPageTest : public MainFormTest {
protected:
    // Looks a child of the form up by object name, and reports a missing widget with that name.
    template <typename T> T* Find(const char* name) {
        T* found = form_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList Messages() { return Find<QPlainTextEdit>("MemoStatus")->toPlainText().split('\n'); }
    QString Range() {
        return Find<QLineEdit>("EditStartAddr")->text() + ".." +
               Find<QLineEdit>("EditEndAddr")->text();
    }
};

TEST_F(BootPageTest, CarriesItsCaptionsAndTheMemoryGroup) {
    EXPECT_EQ(form_->action("MIBoot")->text(), "Boot");
    EXPECT_EQ(Find<QPushButton>("BTDownload")->text(), "BATCH Download");
    auto* memory = Find<QGroupBox>("GBBootMem");
    EXPECT_EQ(memory->title(), "Memory");
    for (const char* space : {"RBMemCode", "RBMemSRAM", "RBMemInEE"}) {
        EXPECT_TRUE(memory->isAncestorOf(Find<QRadioButton>(space))) << space;
    }
    // MILDt switches the form to German: only the group title changes, while the menu item and the
    // download button keep the same text in both languages.
    form_->action("MILDt")->trigger();
    EXPECT_EQ(form_->action("MIBoot")->text(), "Boot");
    EXPECT_EQ(memory->title(), "Speicher");
    EXPECT_EQ(Find<QPushButton>("BTDownload")->text(), "BATCH Download");
}

TEST_F(BootPageTest, CheckingASpaceGivesItTheRangeTheFieldsShow) {
    EXPECT_EQ(Range(), "0000..FBFF");
    // The start holds a non-hex digit and the end goes past 16 bits; checking SRAM turns them into
    // 1204 and FFFF, the end capped at the top of that space.
    Find<QLineEdit>("EditStartAddr")->setText("12G4");
    Find<QLineEdit>("EditEndAddr")->setText("1FFFF");
    Find<QRadioButton>("RBMemSRAM")->click();
    EXPECT_EQ(Range(), "1204..FFFF");
    Find<QLineEdit>("EditStartAddr")->setText("0100");
    // Checking the EEPROM caps the end at 01FF, and checking SRAM again does not widen it, since
    // the range is taken from what the fields show.
    Find<QRadioButton>("RBMemInEE")->click();
    EXPECT_EQ(Range(), "0100..01FF") << "held to the EEPROM";
    Find<QRadioButton>("RBMemSRAM")->click();
    EXPECT_EQ(Range(), "0100..01FF");
}

TEST_F(BootPageTest, HexDialogsOpenAtTheLastFileAndSaveWithTheDefaultExtension) {
    // The scripted name has no extension, so a file named image.hex shows that the save dialog's
    // default extension was appended.
    files_.Script(home_ / "image");
    Find<QPushButton>("BTSaveHexFile")->click();
    ASSERT_EQ(files_.dialogs().size(), 1u);
    EXPECT_EQ(files_.dialogs()[0].defaultExt, "hex");
    EXPECT_TRUE(std::filesystem::exists(home_ / "image.hex"));
    EXPECT_TRUE(Messages().contains("HEX-Export: okay, has been done successfully"));

    // One scripted answer serves the open dialog; the save dialog after it gets none and is
    // cancelled, yet it also opens at the file just loaded.
    files_.Script(home_ / "image.hex");
    Find<QPushButton>("BTOpenFileHex")->click();
    Find<QPushButton>("BTSaveHexFile")->click(); // cancelled
    ASSERT_EQ(files_.dialogs().size(), 3u);
    EXPECT_EQ(files_.dialogs()[1].start, home_ / "image.hex");
    EXPECT_EQ(files_.dialogs()[2].start, home_ / "image.hex");
}

TEST_F(BootPageTest, DownloadWithoutAFileRunsTheHexImportFirst) {
    // Lenient enough for the import, but with a wrong record checksum the firmware is refused
    // before anything is erased.
    std::ofstream(home_ / "fw.hex") << ":020000001234AA\r\n:00000001FF\r\n";
    files_.Script(home_ / "fw.hex");
    form_->action("ALDownload")->trigger();
    const QStringList lines = Messages();
    const auto named = lines.indexOf("HEX-Import: fw.hex");
    ASSERT_GE(named, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.value(named + 1), "HEX-Import: okay, has been done successfully");
    // The refusal, then what the sensor holds: nothing was erased, and it waits in its boot
    // loader for the next try.
    ASSERT_GE(lines.size(), 2);
    // The line before the last is the refusal, again under the HEX-Import prefix.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("HEX-Import: "))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "The sensor's memory is unchanged, but its boot loader still runs: "
                            "restart the sensor (boot page, Restart) or switch it off and on.");
    EXPECT_FALSE(lines.join('\n').contains("Erase Code"));
    // The boot listing still shows what the import read, starting at address 0000.
    EXPECT_EQ(Find<QListWidget>("ListBoxBoot")->item(0)->text().left(12), "0000: 12 34 ");
}

} // namespace
} // namespace flow::ui
