#pragma once

#include "core/prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace flow::test {

// Answers questions from a script and records what was asked. With the script used up it
// answers with the cancelling button.
class ScriptedPrompts final : public Prompts {
public:
    struct Question {
        PromptKind kind;
        std::string text;
        PromptButtons buttons;
    };

    void Script(PromptAnswer answer) { answers_.push_back(answer); }
    PromptAnswer Ask(PromptKind kind, std::string_view text, PromptButtons buttons) override;

    const std::vector<Question>& asked() const { return asked_; }

private:
    std::deque<PromptAnswer> answers_;
    std::vector<Question> asked_;
};

} // namespace flow::test
