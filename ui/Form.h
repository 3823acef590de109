// The common part of the windows: caption, the controls in creation order
// (parents before children), the services that show message boxes and
// the open-file dialog, and the dispatch of events to handlers.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Control.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "Texts.h"

namespace ui {

class TForm : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Form; }
    TForm(TMessageService& messages, TOpenDialogService* openDialog)
        : Messages(messages), OpenDialog(openDialog) {}

    std::string Caption;
    std::vector<TControl*> Controls;
    TMessageService& Messages;
    TOpenDialogService* OpenDialog;
    // Set once the window has been closed; the program then ends.
    bool Terminated = false;
    // The close handler: runs when the user closes the window.
    std::function<void()> OnClose;
    // Keys of the whole window, as "Shift+F8", and what each does.
    struct TShortcut {
        std::string Keys;
        std::function<void()> Action;
    };
    std::vector<TShortcut> Shortcuts;
    // The shortcut of the keys, as the user pressed them; false for none.
    bool PressKeys(const std::string& keys) {
        for (const TShortcut& s : Shortcuts)
            if (s.Keys == keys) {
                Handle(s.Action);
                return true;
            }
        return false;
    }
    // Runs when the user drops a file (its name) on the window.
    std::function<void(const std::string& fileName)> OnDropFile;

    // Runs an event handler; a failure that leaves it is shown in an error
    // box and the program goes on, as the platform's standard handling does.
    void Handle(const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            Messages.Show(TMessageKind::Error, e.what());
        }
    }

    // Every text given by SetText again, in the interface language as it
    // is now; each control whose text that was is told.
    void Retranslate() {
        TControl* last = nullptr;
        for (const TKeyedText& t : Texts) {
            *t.Field = UiText(t.Key);
            if (t.Owner != last && last) last->Changed();
            last = t.Owner;
        }
        if (last) last->Changed();
    }

protected:
    // Gives a caption or hint of a control its text, in the interface
    // language, and again whenever Retranslate is called.
    void SetText(TControl& owner, std::string& field, TText key) {
        field = UiText(key);
        Texts.push_back({&owner, &field, key});
    }

    // Adds a control of the form, placed in its parent.
    template <class T>
    T& Add(T& control, const char* name, TControl* parent, TBounds bounds,
           uint8_t anchors = akLeft | akTop) {
        control.Name = name;
        control.Place(parent ? parent : this, bounds, anchors);
        Controls.push_back(&control);
        return control;
    }

private:
    struct TKeyedText {
        TControl* Owner;
        std::string* Field;
        TText Key;
    };
    std::vector<TKeyedText> Texts;
};

}  // namespace ui
