/*
 * Runs flowmon's memory and boot commands against a PtyPeer on a pseudo-terminal that answers
 * requests with scripted replies. Each test checks the bytes the program sent, its exit code, its
 * output and its messages. Frame builds a request with the same BuildFrame the program uses, and
 * ReadReply builds a read reply with its size and check byte, so each test states the whole
 * exchange in bytes. The home directory points nowhere, so the program uses its start values
 * unless a test builds a Home.
 */
#include "cli_home.h"
#include "link/frame.h"
#include "pty_peer.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <unistd.h>

namespace flow::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

ProcessResult Flowmon(const PtyPeer& peer, std::vector<std::string> args) {
    // English is fixed so that the messages matched by Says are in English.
    std::vector<std::string> argv{FLOWMON_PATH,   "--lang", "en",       "--home",
                                  "/nonexistent", "--port", peer.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

Bytes Frame(std::uint8_t address, std::uint8_t code, const Bytes& payload) {
    // Four header bytes and a trailing check byte surround the payload, and BuildFrame fills them
    // given the full length, e.g. 4 + 4 + 1 = 9 for a read request.
    Bytes frame(4);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0);
    BuildFrame(frame, address, code, static_cast<int>(frame.size()));
    return frame;
}

Bytes ReadReply(std::uint8_t code, int block, const Bytes& data) {
    // Seven header bytes, the data and the check byte: 2 data bytes give a size of 10. The size
    // must stay below 256 to fit in one byte.
    const auto size = static_cast<std::uint8_t>(data.size() + 8);
    Bytes reply{0x11,
                0x00,
                size,
                code,
                0x00,
                static_cast<std::uint8_t>(block >> 8),
                static_cast<std::uint8_t>(block)};
    reply.insert(reply.end(), data.begin(), data.end());
    reply.push_back(0x00);
    // The zero is appended first so that the reply has its full length when GetFrameCheckSum fills
    // in the last byte.
    reply.back() = GetFrameCheckSum(reply);
    return reply;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

class FlowmonDevice : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path File(const std::string& name) {
        std::filesystem::create_directories(dir_);
        return dir_ / name;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The process id keeps parallel runs of this test binary apart, and TearDown ignores errors so
    // that a test that made no file still passes.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("cli_device_test_" + std::to_string(::getpid()));
};

TEST_F(FlowmonDevice, ReadSendsTheUpperBlockFirstAndDumpsTheRange) {
    Bytes low(16);
    std::iota(low.begin(), low.end(), std::uint8_t{0x30});
    // Each entry pairs the size of the request it answers with the reply, and 9 is the size of a
    // read frame with its 4-byte payload. The range 0x30 to 0x41 is split at 0x40, and that upper
    // block is asked for first, for its two bytes.
    PtyPeer peer({{9, ReadReply(Cmd::ReadSram, 0x40, {0xAA, 0xBB})},
                  {9, ReadReply(Cmd::ReadSram, 0x30, low)}});
    const ProcessResult result = Flowmon(peer, {"mem", "read", "sram", "0x30", "0x41"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(peer.received(), Concat(Frame(1, Cmd::ReadSram, {0x00, 0x00, 0x40, 2}),
                                      Frame(1, Cmd::ReadSram, {0x00, 0x00, 0x30, 16})));
    // Bytes after 0x41 on the last dump line were not read and show as FF.
    EXPECT_EQ(result.out, "0030: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F \n"
                          "0040: AA BB FF FF FF FF FF FF FF FF FF FF FF FF FF FF \n");
    EXPECT_TRUE(Says(result, "Read SRAM: from 0030 to 0041, okay, has been done successfully"))
        << result.err;
}

TEST_F(FlowmonDevice, ReadIntoAHexFile) {
    PtyPeer peer({{9, ReadReply(Cmd::ReadEeprom, 0x00, Bytes(32, 0x5A))}});
    const auto file = File("eeprom.hex");
    const ProcessResult result =
        Flowmon(peer, {"mem", "read", "eeprom", "0", "0x1F", "--file", file.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The 32 bytes of 0x5A become two 16-byte Intel HEX data records, followed by the end record.
    EXPECT_EQ(Read(file), ":100000005A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A50\r\n"
                          ":100010005A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A40\r\n"
                          ":00000001FF\r\n");
}

TEST_F(FlowmonDevice, CodeWriteOfAPartBlockIsRefusedAndSendsNothing) {
    PtyPeer peer({});
    // 0 to 0x3E is one byte short of the 64 bytes a code write sends, so the write is refused and
    // nothing reaches the port.
    const ProcessResult result = Flowmon(peer, {"mem", "write", "code", "0", "0x3E"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Says(result, "Write Code: Illegal call! Check addresses!")) << result.err;
    EXPECT_TRUE(peer.received().empty());
}

TEST_F(FlowmonDevice, EraseSendsOneRequestPerBlock) {
    // An erase request is 8 bytes: 4 header bytes, 3 address bytes and 1 check byte. The range 0
    // to 0x7F covers two 64-byte blocks, and the upper block is sent first, as with reads.
    PtyPeer peer({{8, Bytes{0x11}}, {8, Bytes{0x11}}});
    const ProcessResult result = Flowmon(peer, {"mem", "erase", "code", "0", "0x7F"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(peer.received(), Concat(Frame(1, Cmd::EraseCode, {0x00, 0x00, 0x40}),
                                      Frame(1, Cmd::EraseCode, {0x00, 0x00, 0x00})));
    EXPECT_TRUE(Says(result, "Erase Code: from 0000 to 007F, okay, has been done successfully"))
        << result.err;
}

TEST_F(FlowmonDevice, EepromEraseFollowsTheSelectedType) {
    {
        // V2.50 keeps its EEPROM erasable by filling the range and writing it.
        PtyPeer peer({{72, Bytes{0x11}}});
        const ProcessResult result = Flowmon(peer, {"mem", "erase", "eeprom", "0", "0x3F"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The erase goes out as one write of 64 bytes of 0xFF at address 0.
        EXPECT_EQ(peer.received(72),
                  Frame(1, Cmd::WriteEeprom, Concat({0, 0, 0}, Bytes(64, 0xFF))));
    }
    // The same type with flag bit 14: no command erases its EEPROM, so nothing goes out.
    const Home home;
    const std::filesystem::path types = home.path() / "TYPE.INI";
    std::string table = Read(types);
    // 0x1FFF | 0x4000 = 0x5FFF, which sets bit 14 in the type's flags.
    table.replace(table.find("007C1FFF"), 8, "007C5FFF");
    std::ofstream(types, std::ios::binary) << table;
    PtyPeer peer({});
    // Home's directory replaces /nonexistent, so the edited TYPE.INI is the one read.
    const ProcessResult result =
        RunProcess({FLOWMON_PATH, "--lang", "en", "--home", home.path(), "--port", peer.path(),
                    "mem", "erase", "eeprom", "0", "0x3F"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Says(result, "Erase EEPROM: Illegal call!")) << result.err;
    EXPECT_TRUE(peer.received().empty());
}

TEST_F(FlowmonDevice, VerifyAgainstAFileReportsTheFirstDifference) {
    const auto file = File("code.hex");
    {
        std::ofstream out(file, std::ios::binary);
        for (int line = 0; line < 4; ++line) {
            // Four 16-byte records of zeros at 0100, 0110, 0120 and 0130, which cover the 64 bytes
            // verified.
            out << ":1001" << line << "000" << std::string(32, '0') << "00\r\n";
        }
        out << ":00000001FF\r\n";
    }
    Bytes sensor(64, 0x00);
    // The sensor's byte at 0x100 + 5 differs from the file, so the report names 0105.
    sensor[5] = 0x01;
    PtyPeer peer({{9, ReadReply(Cmd::ReadCode, 0x100, sensor)}});
    // With --retries 0, only the single read request checked below is expected.
    const ProcessResult result = Flowmon(peer, {"--retries", "0", "mem", "verify", "code", "0x100",
                                                "0x13F", "--file", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(peer.received(), Frame(1, Cmd::ReadCode, {0x00, 0x01, 0x00, 64}));
    EXPECT_TRUE(Says(result, "Verify Code: Data not correct at address 0105")) << result.err;
}

TEST_F(FlowmonDevice, WriteAcknowledgedWithAWrongCode) {
    PtyPeer peer({{72, Bytes{0x23}}});
    const ProcessResult result =
        Flowmon(peer, {"--retries", "0", "--address", "3", "mem", "write", "code", "0", "0x3F"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(peer.received(), Frame(3, Cmd::WriteCode, Concat({0, 0, 0}, Bytes(64, 0xFF))));
    EXPECT_TRUE(Says(result, "Write Code: ACK wrong: 20")) << result.err;
}

TEST_F(FlowmonDevice, BootIdentShowsTheBootLoader) {
    PtyPeer peer({{5, Bytes{0x11, 0x00, 0x15, 0x15, 0x01, 0x03, 0x3C, 0x00, 0x00, 0x10, 0,
                            0,    0,    0,    0,    0,    0,    0,    0,    0,    0}}});
    // boot-ident is a 5-byte request with no payload.
    const ProcessResult result = Flowmon(peer, {"boot-ident"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Says(result, "SW-Type: 01 / Version: 03 / Boot-Address: 3C00 / MCU-Type:  16 / "
                             "Other: 00 00 00 00 00 00 00 00 00 00 "))
        << result.err;
}

TEST_F(FlowmonDevice, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"mem", "read", "flash", "0", "1"},
        {"mem", "copy", "code", "0", "1"},
        {"mem", "read", "code", "0"},
        {"mem", "read", "code", "zero", "1"},
        {"mem", "erase", "code", "0", "0x3F", "--file", "x.hex"},
        {"mem", "write", "code", "0", "0x3F", "--file"},
        {"boot-ident", "now"},
    };
    // Each call is wrong in exactly one way and must exit with 2, and args[1] labels the case if
    // the check fails.
    for (const auto& args : cases) {
        std::vector<std::string> argv{FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent"};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(RunProcess(argv).exitCode, 2) << args[1];
    }
}

} // namespace
} // namespace flow::test
