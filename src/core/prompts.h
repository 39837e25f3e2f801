#pragma once

#include <string_view>

namespace flow {

enum class PromptKind { Information, Warning, Error, Confirmation };
// Cancel alone: an error the user can only acknowledge, and the operation does not go on.
enum class PromptButtons { Ok, Cancel, OkCancel, YesCancel, YesNo, CancelIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Ignore };

// The button that goes ahead (OK, Yes, Ignore) and the one that backs out (Cancel, No). A single
// button is both.
PromptAnswer AffirmativeAnswer(PromptButtons buttons);
PromptAnswer CancellingAnswer(PromptButtons buttons);

// Questions and notices that a person must decide or notice.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual PromptAnswer Ask(PromptKind kind, std::string_view text, PromptButtons buttons) = 0;
};

} // namespace flow
