/*
 * Maps each PromptButtons set to its go-ahead and its back-out answer; a set with a single button
 * gives that button both ways.
 */
#include "core/prompts.h"

namespace flow {

PromptAnswer AffirmativeAnswer(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
        return PromptAnswer::Ok;
    case PromptButtons::YesCancel:
    case PromptButtons::YesNo:
        return PromptAnswer::Yes;
    case PromptButtons::CancelIgnore:
        return PromptAnswer::Ignore;
    case PromptButtons::Cancel:
        return PromptAnswer::Cancel;
    }
    // Reached only for a value outside the enumerators, since each one returns above.
    return PromptAnswer::Ok;
}

PromptAnswer CancellingAnswer(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::Cancel:
    case PromptButtons::OkCancel:
    case PromptButtons::YesCancel:
    case PromptButtons::CancelIgnore:
        return PromptAnswer::Cancel;
    }
    // Likewise reached only for a value outside the enumerators.
    return PromptAnswer::Cancel;
}

} // namespace flow
