/*
 * Builds the message for a failed lookup and ends the program through qFatal, with std::abort
 * behind it.
 */
#include "ui/lookup.h"

#include <QtGlobal>

#include <cstdlib>
#include <string>

namespace flow::ui {

void NoneNamed(std::string_view kind, std::string_view name) {
    const std::string message = "no " + std::string(kind) + " named \"" + std::string(name) + "\"";
    qFatal("%s", message.c_str());
    std::abort();
}

} // namespace flow::ui
