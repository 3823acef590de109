// The open-file dialog as a service: the form says what it asks for, the
// front end asks the user (tests answer for the user).
#pragma once

#include <optional>
#include <string>

namespace ui {

struct TOpenDialogOptions {
    std::string DefaultExt;   // without the dot
    std::string Filter;       // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    bool HideReadOnly = true;
    bool PathMustExist = true;
    bool FileMustExist = true;
    bool EnableSizing = true;
    bool Save = false;  // asks for a name to save under instead
};

class TOpenDialogService {
public:
    virtual ~TOpenDialogService() = default;
    // The chosen file's full name, or nothing when the user cancels.
    virtual std::optional<std::string> Execute(const TOpenDialogOptions& options) = 0;
};

}  // namespace ui
