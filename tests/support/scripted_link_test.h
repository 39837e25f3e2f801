#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "core/waiter.h"
#include "link/link.h"
#include "scripted_transport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace flow::test {

// A link on a scripted serial transport, with English texts and virtual time; the result lines
// are the reporter's message lines.
class ScriptedLinkTest : public ::testing::Test {
protected:
    ScriptedLinkTest() {
        auto transport = std::make_unique<ScriptedTransport>(waiter_);
        transport_ = transport.get();
        link_.Attach(std::move(transport), InterfaceKind::Serial, "ttyUSB0");
    }

    const std::vector<std::string>& Lines() const { return reporter_.messages().lines(); }
    const std::string& LastLine() const { return Lines().back(); }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    Link link_{texts_, reporter_, waiter_};
    ScriptedTransport* transport_ = nullptr;
};

} // namespace flow::test
