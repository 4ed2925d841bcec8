/*
 * Formats a dialog log record as one line of text for the log and the checks, and decides from a
 * record's kind and id whether an alert counts as a failure.
 */
#include "ui/AlertText.hpp"

#include "TextFields.hpp"

std::string QuotedTitle(const DGDriver::LogRecord& record) {
    return record.title.empty() ? std::string("(no title)") : QuotedText(record.title);
}

bool TellsOfFailure(const DGDriver::LogRecord& alert) {
    // The alert types of the host: -1 the stop sign, 2 the caution sign, 1 a note, -2 a question.
    constexpr int32_t StopSign = -1;
    constexpr int32_t CautionSign = 2;
    return alert.kind == "alert" && (alert.id == StopSign || alert.id == CautionSign);
}

std::string AlertText(const DGDriver::LogRecord& alert) {
    std::string s = "alert " + QuotedTitle(alert) + ":";
    for (const std::string& text : alert.texts)
        if (!text.empty()) s += " " + QuotedText(text);
    s += "; buttons ";
    for (size_t i = 0; i < alert.buttons.size(); ++i) s += (i == 0 ? "" : ", ") + QuotedText(alert.buttons[i]);
    // result is a 1-based button number: with buttons "OK", "Cancel", result 2 gives answered
    // "Cancel". A result of 0, a negative result (huge as size_t) or one past the button count
    // prints "button N" with the raw value.
    const size_t chosen = size_t(alert.result);
    s += "; answered " +
        (chosen >= 1 && chosen <= alert.buttons.size() ? QuotedText(alert.buttons[chosen - 1])
                                                       : "button " + std::to_string(alert.result));
    return s;
}
