#pragma once

#include "scripted_file_chooser.h"
#include "scripted_prompts.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace flow::ui {

// One QApplication for all tests of the executable.
class GuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) {
            new QApplication(argc, argv);
        }
    }
};

// A main window in a home folder of its own, with the sample type tables, the simulated sensor
// as its only interface and the given MONITOR.INI.
class MainFormTest : public GuiTest {
protected:
    static constexpr const char* kEnglishConfig =
        "[SETTINGS]\nLANGUAGE=ENGLISH\nMESSAGEWINDOW=ON\n";

    void SetUp() override {
        // ctest runs the tests side by side: each gets a folder of its own.
        home_ = std::filesystem::temp_directory_path() /
                ("flowmonitor_gui_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        for (const char* file : {"TYPE.INI", "HWIDENT.INI"}) {
            std::filesystem::copy_file(std::filesystem::path(FLOW_DATA_DIR) / file, home_ / file);
        }
        Start(kEnglishConfig);
    }
    void TearDown() override {
        form_.reset();
        std::filesystem::remove_all(home_);
    }

    // Starts the program afresh with this MONITOR.INI; `adjust` changes the options further.
    void Start(const std::string& config, bool simulate = true, std::vector<std::string> ports = {},
               const std::function<void(StartOptions&)>& adjust = {}) {
        form_.reset();
        std::ofstream(home_ / "MONITOR.INI") << config;
        StartOptions options;
        options.home = home_;
        options.simulate = simulate;
        options.ports = std::move(ports);
        options.scanSystem = false;
        options.fileChooser = &files_;
        options.prompts = &prompts_;
        if (adjust) {
            adjust(options);
        }
        form_ = std::make_unique<TMainForm>(options);
        // The tests reach into every page, and none of them waits for a paint.
        if (buildPages_) {
            form_->BuildPages();
        }
    }

    QTabWidget* pc1() { return form_->findChild<QTabWidget*>("PC1"); }
    QString currentPage() { return pc1()->currentWidget()->objectName(); }

    bool buildPages_ = true;
    std::filesystem::path home_;
    test::ScriptedFileChooser files_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<TMainForm> form_;
};

} // namespace flow::ui
