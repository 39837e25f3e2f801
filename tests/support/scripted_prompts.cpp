/*
 * Records every question, then answers from the script in order; once the script is empty,
 * goAhead_ decides which button answers.
 */
#include "scripted_prompts.h"

namespace flow::test {

PromptAnswer ScriptedPrompts::Ask(PromptKind kind, std::string_view text, PromptButtons buttons) {
    asked_.push_back({kind, std::string(text), buttons});
    if (answers_.empty()) {
        return goAhead_ ? AffirmativeAnswer(buttons) : CancellingAnswer(buttons);
    }
    PromptAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace flow::test
