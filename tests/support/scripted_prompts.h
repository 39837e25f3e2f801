#pragma once

#include "core/prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace flow::test {

// Answers questions from a script and records what was asked. With the script used up it
// answers with the cancelling button, or with the one that goes ahead once told so.
class ScriptedPrompts final : public Prompts {
public:
    struct Question {
        PromptKind kind;
        std::string text;
        PromptButtons buttons;
    };

    void Script(PromptAnswer answer) { answers_.push_back(answer); }
    void GoAheadWhenUnscripted() { goAhead_ = true; }
    PromptAnswer Ask(PromptKind kind, std::string_view text, PromptButtons buttons) override;

    const std::vector<Question>& asked() const { return asked_; }

private:
    std::deque<PromptAnswer> answers_;
    std::vector<Question> asked_;
    bool goAhead_ = false;
};

} // namespace flow::test
