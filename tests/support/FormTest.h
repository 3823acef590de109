// A stages form driven through its handlers, without a display: the form
// made with recorded message boxes and a scripted open dialog, created
// before each test and closed after it, with a folder of its own for the
// sources a test writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "FakeServices.h"
#include "TextView.h"

// The form of a program, made with the test's services; each test file
// gives its own.
template <class TFormModel>
TFormModel MakeForm(TRecordedMessages& messages, TScriptedDialog& dialog);

template <class TFormModel>
class TFormTest : public ::testing::Test {
protected:
    explicit TFormTest(const std::string& name)
        : Dir(std::filesystem::temp_directory_path() / (name + "_form_" + std::to_string(getpid()))) {}

    void SetUp() override {
        std::filesystem::create_directories(Dir);
        Messages.StatusNow = [this] { return Form.StatusLine.Caption; };
        Form.FormCreate();
    }
    void TearDown() override {
        Form.Close();
        std::filesystem::remove_all(Dir);
    }

    // Writes a source into the test's folder; its path.
    std::string Source(const std::string& name, const std::string& text) {
        const std::string path = (Dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Types the name into EditFile and clicks BtnLoad.
    void Load(const std::string& path) {
        Form.EditFile.SetText(path);
        Form.Handle([&] { Form.BtnLoad.Click(); });
    }
    std::string Cell(int col, int row) { return rtl::Cp1251ToUtf8(Form.GridLex.Cell(col, row)); }
    std::vector<std::string> Lines(const ui::TTextView& view) {
        std::vector<std::string> lines;
        for (int i = 0; i < view.LineCount(); ++i) lines.push_back(view.Line(i));
        return lines;
    }

    std::filesystem::path Dir;
    TRecordedMessages Messages;
    TScriptedDialog Dialog;
    TFormModel Form = MakeForm<TFormModel>(Messages, Dialog);
};
