#pragma once
#include <functional>

#include "platform/edit_dialogs.h"

class QWidget;

namespace jx {

class Locale;
class Prompts;

// The editing dialogs as modal Qt windows over the owner window.
class QtEditDialogs final : public EditDialogs {
public:
    QtEditDialogs(std::function<QWidget*()> parent, Prompts& prompts, Locale& locale)
        : parent_(std::move(parent)), prompts_(prompts), locale_(locale) {}
    std::optional<std::string> EditExposureTime(const std::string& hhmm) override;
    std::optional<LogDetails> EditLogInformation(const LogDetails& start) override;
    CalendarDate Today() override;

private:
    std::function<QWidget*()> parent_;
    Prompts& prompts_;
    Locale& locale_;
};

}  // namespace jx
