// Message boxes and open-file dialogs answered by a test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "MessageBox.h"
#include "OpenDialog.h"

class TRecordedMessages : public ui::TMessageService {
public:
    struct TBox {
        ui::TMessageKind Kind;
        std::string Text;    // UTF-8
        std::string Status;  // what the status line said while the box was open
    };
    void Show(ui::TMessageKind kind, const std::string& text) override {
        Boxes.push_back({kind, rtl::Cp1251ToUtf8(text), StatusNow ? rtl::Cp1251ToUtf8(StatusNow()) : ""});
    }
    std::vector<TBox> Boxes;
    std::function<std::string()> StatusNow;
};

class TScriptedDialog : public ui::TOpenDialogService {
public:
    std::optional<std::string> Execute(const ui::TOpenDialogOptions& options) override {
        Asked.push_back(options);
        return Answer;
    }
    std::optional<std::string> Answer;
    std::vector<ui::TOpenDialogOptions> Asked;
};
