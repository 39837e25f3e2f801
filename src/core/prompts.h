#pragma once

#include <string_view>

namespace flow {

enum class PromptKind { Information, Warning, Error, Confirmation };
enum class PromptButtons { Ok, OkCancel, YesCancel, YesNo, CancelIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Ignore };

// The button that goes ahead (OK, Yes, Ignore) and the one that backs out (Cancel, No; OK when
// it is the only button).
PromptAnswer AffirmativeAnswer(PromptButtons buttons);
PromptAnswer CancellingAnswer(PromptButtons buttons);

// Questions and notices that a person must decide or notice.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual PromptAnswer Ask(PromptKind kind, std::string_view text, PromptButtons buttons) = 0;
};

} // namespace flow
