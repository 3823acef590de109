// Modal message boxes with one OK button. The forms show them through
// this service, so that a batch run writes them to the console, tests
// record them and the window shows real boxes.
#pragma once

#include <string>

namespace ui {

enum class TMessageKind { Warning, Error, Information };

class TMessageService {
public:
    virtual ~TMessageService() = default;
    // Shows the Windows-1251 text and returns when the user has closed it.
    virtual void Show(TMessageKind kind, const std::string& text) = 0;
};

// Writes every message as UTF-8 lines to standard error.
class TConsoleMessages : public TMessageService {
public:
    void Show(TMessageKind kind, const std::string& text) override;
};

}  // namespace ui
