#include "publish/broker_url.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

TEST(BrokerUrl, ReadsSchemeHostAndPort) {
    struct Case {
        const char* text;
        BrokerUrl url;
    };
    const Case cases[] = {
        {"mqtt://broker", {false, "broker", 1883}},
        {"mqtts://broker.plant.example", {true, "broker.plant.example", 8883}},
        {"mqtt://127.0.0.1:1884", {false, "127.0.0.1", 1884}},
        {"mqtts://line_3-gw:65535/", {true, "line_3-gw", 65535}},
        {"mqtt://[::1]", {false, "::1", 1883}},
        {"mqtts://[fe80::1]:8884", {true, "fe80::1", 8884}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseBrokerUrl(c.text), c.url) << c.text;
    }
}

TEST(BrokerUrl, RefusesWhatIsNoBrokerAddress) {
    for (const char* text : {"",
                             "broker",
                             "http://broker",
                             "MQTT://broker",
                             "mqtt://",
                             "mqtt://:1883",
                             "mqtt://broker:",
                             "mqtt://broker:0",
                             "mqtt://broker:65536",
                             "mqtt://broker:12x",
                             "mqtt://broker:-1",
                             "mqtt://user:secret@broker",
                             "mqtt://broker/topic",
                             "mqtt://bro ker",
                             "mqtt://[::1",
                             "mqtt://[::1]x",
                             "mqtt://[::1]:",
                             "mqtt://[]",
                             "mqtt://[nothex::g]",
                             "mqtts://broker//"}) {
        EXPECT_FALSE(ParseBrokerUrl(text).has_value()) << text;
    }
}

TEST(BrokerUrl, TextNamesTheFullAddress) {
    EXPECT_EQ(ParseBrokerUrl("mqtt://broker")->Text(), "mqtt://broker:1883");
    EXPECT_EQ(ParseBrokerUrl("mqtts://[::1]")->Text(), "mqtts://[::1]:8883");
}

} // namespace
} // namespace flow
