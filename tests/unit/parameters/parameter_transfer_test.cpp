/*
 * Checks ParameterTransfer against a simulated sensor: reading, verifying and writing the
 * parameter block with group selections, prompts, reports and restarts. Start connects to a preset
 * and builds the transfer over state_, whose DialogParameters the tests edit and inspect.
 * SensorRecord and SensorBlockValid look straight into the sensor's code flash, so results do not
 * depend on the transfer's own reads. Tests that loop over cases make a new bus before each Start,
 * so every case starts from a fresh sensor.
 */
#include "device/parameter_transfer.h"
#include "parameters/block_layout.h"
#include "parameters/parameter_controls.h"
#include "parameters/parameter_state.h"
#include "parameters/standard_values.h"
#include "sim_sensor_fixture.h"

#include "core/format.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace flow::test {
namespace {

class Transfer : public SimSensorTest {
protected:
    void Start(const char* preset) {
        Connect(preset);
        transfer_ = std::make_unique<ParameterTransfer>(link_, memory_, state_, prompts_, hooks_);
        // The transfer gets its own copy of the type, so a test can change its block or boot
        // loader address alone.
        transfer_->type = type_;
    }
    // What the sensor holds, as a record.
    ParameterRecord SensorRecord() {
        // The flash is copied into a 64 KiB image filled with 0xFF, so MoveMvP finds the block at
        // the same address the sensor uses.
        std::vector<std::uint8_t> image(0x10000, 0xFF);
        const auto flash = sensor().CodeFlash();
        std::copy(flash.begin(), flash.end(), image.begin());
        ParameterRecord record;
        MoveMvP(record, kUnpack, image, type_.block);
        return record;
    }
    // The first byte must be the bitwise complement of the 8-bit sum of all the other bytes. If
    // the others add up to 0x12, the first byte must be 0xED.
    bool SensorBlockValid() {
        const auto block = Block();
        std::uint8_t sum = 0;
        for (std::size_t i = 1; i < block.size(); ++i) {
            sum = static_cast<std::uint8_t>(sum + block[i]);
        }
        return block[0] == static_cast<std::uint8_t>(~sum);
    }
    // A dialog that differs from the sensor in every group.
    void EditDialog() {
        ParameterRecord& d = state_.DialogParameters;
        d = SensorRecord();
        d.M_hits = 2;                // rest
        d.C1_Cal20mA = 3333;         // output calibration
        d.M_time_offset = -77;       // flow calibration
        d.F_linTabPos.meas[1] = 111; // linearisation
        d.F_RefTime = 7000000;
    }

    ParameterState state_;
    TransferHooks hooks_;
    std::unique_ptr<ParameterTransfer> transfer_;
};

TEST_F(Transfer, ReadShowsTheSensorsBlock) {
    Start("v250");
    int updates = 0;
    std::vector<bool> items;
    hooks_.UpdateDialog = [&] { ++updates; };
    hooks_.SerialModeItems = [&](bool on) { items.push_back(on); };
    // The transfer is built again after the hooks are set.
    transfer_ = std::make_unique<ParameterTransfer>(link_, memory_, state_, prompts_, hooks_);
    transfer_->type = type_;
    EXPECT_TRUE(transfer_->ALReadParameterExecute());
    const ParameterRecord expected = SensorRecord();
    EXPECT_EQ(state_.DialogParameters.M_hits, expected.M_hits);
    EXPECT_EQ(state_.DialogParameters.C_FlowMax.bits, expected.C_FlowMax.bits);
    EXPECT_EQ(state_.DialogParameters.F_linTabNeg.real[31], expected.F_linTabNeg.real[31]);
    EXPECT_EQ(updates, 1);
    // During a read the serial mode items are switched off and then on again, and the dialog is
    // updated once.
    EXPECT_EQ(items, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Said("Read Parameters: okay, has been done successfully"));
    EXPECT_TRUE(Said("Restart: please wait ..."));
    // After the restart the sensor runs its application again.
    Settle();
    EXPECT_EQ(sensor().CurrentFirmware(), flowsim::Firmware::kApplication);
}

TEST_F(Transfer, WriteSelectionsKeepWhatTheyShould) {
    struct Case {
        std::uint8_t selection;
        bool rest, outputCal, flowCal, linearisation; // taken from the dialog
    };
    const Case cases[] = {
        {WriteSelection::WithCalibration, true, true, true, true},
        {WriteSelection::WithoutCalibration, true, false, false, false},
        {WriteSelection::Linearisation, false, false, false, true},
        {WriteSelection::OutputCalibration, false, true, false, false},
    };
    for (const char* preset : {"v250", "v242"}) {
        for (const Case& c : cases) {
            bus_ = std::make_shared<flowsim::Bus>();
            Start(preset);
            const ParameterRecord before = SensorRecord();
            EditDialog();
            prompts_.Script(PromptAnswer::Yes);
            // Each write is scripted to answer Yes and must leave a valid checksum. Each group
            // must then hold the dialog's value if the selection takes that group, or the value
            // from before the write if it does not.
            ASSERT_TRUE(transfer_->ALWriteParameterExecute(c.selection)) << int{c.selection};
            EXPECT_TRUE(SensorBlockValid());
            const ParameterRecord& d = state_.DialogParameters;
            const ParameterRecord after = SensorRecord();
            EXPECT_EQ(after.M_hits, (c.rest ? d : before).M_hits) << int{c.selection};
            EXPECT_EQ(after.C1_Cal20mA, (c.outputCal ? d : before).C1_Cal20mA);
            EXPECT_EQ(after.M_time_offset, (c.flowCal ? d : before).M_time_offset);
            EXPECT_EQ(after.F_linTabPos.meas[1],
                      (c.linearisation ? d : before).F_linTabPos.meas[1]);
            EXPECT_EQ(after.F_RefTime, (c.linearisation ? d : before).F_RefTime);

            // Reading back gives the dialog's values where the selection took them.
            state_.DialogParameters = FilledRecord();
            ASSERT_TRUE(transfer_->ALReadParameterExecute());
            EXPECT_EQ(state_.DialogParameters.M_hits, after.M_hits);
            EXPECT_EQ(state_.DialogParameters.F_linTabPos.meas[1], after.F_linTabPos.meas[1]);
            // The sensor's live settings match the written block, so it restarted with that block.
            EXPECT_EQ(sensor().Settings().c1_cal20, after.C1_Cal20mA) << "restarted with the block";
        }
    }
}

TEST_F(Transfer, EverySimulatedSensorHoldsItsBlockInTheFormThePagesWrite) {
    for (const flowsim::SensorPreset& preset : flowsim::SensorPresets()) {
        const std::string name = preset.type.name;
        bus_ = std::make_shared<flowsim::Bus>();
        Start(name.c_str());
        // The pages' drawing after a read: what it corrects would differ in the next Verify.
        std::vector<std::string> normalised;
        // Does what the pages do after a read. Any field that normalisation changed would count as
        // a difference in the next Verify, so none may change.
        hooks_.UpdateDialog = [&] {
            ClearAbsentFields(state_.DialogParameters, type_.block);
            for (const NormalisedField& field :
                 NormaliseDialogParameters(state_.DialogParameters, type_.block, texts_)) {
                normalised.emplace_back(field.field);
            }
        };
        transfer_ = std::make_unique<ParameterTransfer>(link_, memory_, state_, prompts_, hooks_);
        transfer_->type = type_;
        const auto flash = Flash();
        ASSERT_TRUE(transfer_->ALReadParameterExecute()) << name;
        EXPECT_EQ(normalised, std::vector<std::string>{}) << name;
        EXPECT_TRUE(transfer_->ALVerifyParameterExecute()) << name;
        prompts_.Script(PromptAnswer::Yes);
        ASSERT_TRUE(transfer_->ALWriteParameterExecute(WriteSelection::WithCalibration)) << name;
        // A full write of a block just read leaves the flash byte for byte as it was.
        EXPECT_EQ(Flash(), flash) << name;
    }
}

TEST_F(Transfer, TheSensorsOutputIntervalIsKnownOnceItsBlockWasSeen) {
    Start("v250");
    // The interval stays empty until a block has been read from the sensor, because the standard
    // values are not the sensor's.
    EXPECT_FALSE(state_.SensorSerialTime) << "the standard values are not the sensor's";
    ASSERT_TRUE(transfer_->ALReadParameterExecute());
    ASSERT_TRUE(state_.SensorSerialTime);
    EXPECT_EQ(*state_.SensorSerialTime, SensorRecord().G_SerialTime);
    state_.DialogParameters.G_SerialTime = 625;
    EXPECT_EQ(*state_.SensorSerialTime, SensorRecord().G_SerialTime) << "an edit is no write";
    // A flow calibration write asks nothing and does not write the interval, so the known value
    // stays the sensor's.
    ASSERT_TRUE(transfer_->ALWriteParameterExecute(WriteSelection::FlowCalibration));
    EXPECT_NE(*state_.SensorSerialTime, 625) << "the selection did not write it";
    prompts_.Script(PromptAnswer::Yes);
    // A write without calibration carries the rest group, so both the sensor and the known
    // interval take 625.
    ASSERT_TRUE(transfer_->ALWriteParameterExecute(WriteSelection::WithoutCalibration));
    EXPECT_EQ(SensorRecord().G_SerialTime, 625);
    EXPECT_EQ(*state_.SensorSerialTime, 625);
}

TEST_F(Transfer, PlainWritesAskFirst) {
    Start("v242");
    const auto flash = Flash();
    EditDialog();
    // No answer is scripted, so both prompts are declined and nothing reaches the flash.
    EXPECT_FALSE(transfer_->ALWriteParameterExecute(WriteSelection::WithoutCalibration));
    EXPECT_FALSE(transfer_->ALWriteParameterExecute(WriteSelection::WithCalibration));
    ASSERT_EQ(prompts_.asked().size(), 2u);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(141));
    EXPECT_EQ(prompts_.asked()[1].text, texts_.LangText(142));
    EXPECT_EQ(prompts_.asked()[1].buttons, PromptButtons::YesCancel);
    EXPECT_EQ(Flash(), flash);
    // The flow calibration selection writes without asking.
    EXPECT_TRUE(transfer_->ALWriteParameterExecute(WriteSelection::FlowCalibration));
    EXPECT_EQ(prompts_.asked().size(), 2u);
    EXPECT_TRUE(Said("Write Parameters: okay, has been done successfully"));
}

TEST_F(Transfer, VerifyIgnoresCalibrationValues) {
    Start("v250");
    ASSERT_TRUE(transfer_->ALReadParameterExecute());
    // Differences in the calibration groups and in the checksum byte do not make Verify fail. A
    // difference in a rest field such as M_Burst does.
    state_.DialogParameters.C1_Cal0mA = 12;
    state_.DialogParameters.M_time_offset = 99;
    state_.DialogParameters.F_linTabNeg.meas[4] = 5;
    state_.DialogParameters.ParCheckSum ^= 0xFF;
    EXPECT_TRUE(transfer_->ALVerifyParameterExecute());
    EXPECT_TRUE(Said("Verify Parameters: okay, has been done successfully"));
    state_.DialogParameters.M_Burst = 42;
    EXPECT_FALSE(transfer_->ALVerifyParameterExecute());
    EXPECT_TRUE(Said("Verify Parameters: "));
}

TEST_F(Transfer, ForeignBootLoaderIsRefusedAndRestarted) {
    Start("v250");
    // The boot loader address does not match the sensor's, so the write is refused with an error
    // prompt and the sensor is restarted without touching the flash.
    transfer_->type.acb = 0x7C00;
    const auto flash = Flash();
    EditDialog();
    EXPECT_FALSE(transfer_->WriteParameters(WriteSelection::WithCalibration));
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(335));
    EXPECT_EQ(prompts_.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::Cancel);
    EXPECT_TRUE(Said("Restart: okay, has been done successfully"));
    EXPECT_EQ(Flash(), flash);
    waiter_.Wait(1000);
    Settle();
    EXPECT_EQ(sensor().CurrentFirmware(), flowsim::Firmware::kApplication);
}

TEST_F(Transfer, WrongChecksumOnReadAsks) {
    Start("v242");
    // Flips one bit inside the block so that its checksum no longer fits.
    sensor().CodeFlash()[static_cast<std::size_t>(type_.block.acp + 0x97)] ^= 0x01;
    const ParameterRecord shown = FilledRecord();
    state_.DialogParameters = shown;
    // Without an answer the read fails, yet the dialog shows what was read and the sensor stays in
    // its boot loader.
    EXPECT_FALSE(transfer_->ALReadParameterExecute());
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, "Read Parameters: Checksum wrong");
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::CancelIgnore);
    // The pages show what was read; the sensor waits in its boot loader.
    EXPECT_EQ(state_.DialogParameters.M_hits, SensorRecord().M_hits);
    EXPECT_TRUE(Said("Read Parameters: "));
    EXPECT_EQ(sensor().CurrentFirmware(), flowsim::Firmware::kBootLoader);

    // Answering Ignore takes the block as read.
    prompts_.Script(PromptAnswer::Ignore);
    EXPECT_TRUE(transfer_->ALReadParameterExecute());
    // A write seals the block again, with only a report.
    prompts_.Script(PromptAnswer::Yes);
    // The block is damaged again before the write. The write only reports the bad checksum and
    // leaves a valid block behind.
    sensor().CodeFlash()[static_cast<std::size_t>(type_.block.acp + 0x98)] ^= 0x02;
    EXPECT_TRUE(transfer_->ALWriteParameterExecute(WriteSelection::WithoutCalibration));
    EXPECT_TRUE(Said("Lese Code: Checksum wrong"));
    EXPECT_TRUE(SensorBlockValid());
}

TEST_F(Transfer, NoNumberThatIsNotFiniteReachesTheSensor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* preset;
        std::uint8_t selection;
        std::uint32_t offset;
        std::function<void(ParameterRecord&)> spoil;
    } cases[] = {
        {"v250", WriteSelection::WithoutCalibration, 0x36, [&](auto& r) { r.T_Coeff = nan; }},
        {"v250", WriteSelection::WithoutCalibration, 0xE6, [&](auto& r) { r.F_Factor = -inf; }},
        {"v250", WriteSelection::WithoutCalibration, 0x08,
         [&](auto& r) { r.C_FlowMax = Dual32::FromSingle(inf); }},
        {"v250", WriteSelection::Linearisation, 0x284,
         [&](auto& r) { r.F_linTabPos.real[1] = nan; }},
        {"v242", WriteSelection::WithCalibration, 0x15C,
         [&](auto& r) { r.F_linTabNeg.meas[3] = nan; }},
    };
    // Each case puts a non-finite value into one field of the sensor's own record. The write must
    // then name the field's address, block start plus offset, as four hex digits, write nothing,
    // and restart the sensor into its application.
    for (const auto& c : cases) {
        bus_ = std::make_shared<flowsim::Bus>();
        Start(c.preset);
        SCOPED_TRACE(std::string(c.preset) + " " + std::to_string(c.offset));
        const auto flash = Flash();
        state_.DialogParameters = SensorRecord();
        c.spoil(state_.DialogParameters);
        prompts_.Script(PromptAnswer::Yes);
        EXPECT_FALSE(transfer_->ALWriteParameterExecute(c.selection));
        EXPECT_TRUE(Said(Format("Write Parameters: the value at %4.4X is not a finite number (NaN "
                                "or infinite); nothing written",
                                static_cast<unsigned>(type_.block.acp) + c.offset)));
        EXPECT_EQ(Flash(), flash);
        Settle();
        EXPECT_EQ(sensor().CurrentFirmware(), flowsim::Firmware::kApplication);
    }
    // A dual32 field of the integer generation is no single: all its bit patterns are numbers.
    bus_ = std::make_shared<flowsim::Bus>();
    Start("v242");
    state_.DialogParameters = SensorRecord();
    // In the integer generation, the same NaN pattern in a dual32 field is written without
    // complaint.
    state_.DialogParameters.C_FlowMax = Dual32::FromSingle(nan);
    prompts_.Script(PromptAnswer::Yes);
    EXPECT_TRUE(transfer_->ALWriteParameterExecute(WriteSelection::WithoutCalibration));
}

// The sensor stops answering at some step of a write: the last line says what it holds now.
TEST_F(Transfer, SensorThatStopsAnsweringLeavesALineOfWhatItHolds) {
    const std::string unchanged =
        "The sensor's memory is unchanged, but its boot loader still runs: restart the sensor "
        "(boot page, Restart) or switch it off and on.";
    const std::string incomplete =
        "The parameter block in the sensor is incomplete (erased or partly written), its boot "
        "loader still runs: write the parameters again.";
    const struct {
        const char* silentAt;
        std::string last;
    } cases[] = {
        {"Lese Code: ", unchanged},
        {"Erase Code: ", incomplete},
        {"Write Code: ", incomplete},
    };
    // The sensor goes silent at the named step. If that is the read, its memory is unchanged. If
    // it is the erase or the write, the block is incomplete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silentAt);
        bus_ = std::make_shared<flowsim::Bus>();
        Start("v250");
        SilenceAt(c.silentAt);
        EditDialog();
        prompts_.Script(PromptAnswer::Yes);
        EXPECT_FALSE(transfer_->ALWriteParameterExecute(WriteSelection::WithoutCalibration));
        // The second-to-last line is the failed write, and the last line tells what the sensor
        // holds.
        EXPECT_EQ(LastLines(2), (std::vector<std::string>{"Write Parameters: ", c.last}));
    }
}

TEST_F(Transfer, NoSensorFailsWithoutWriting) {
    Start("v242");
    // No sensor answers at address 5, so the first ping fails.
    transfer_->address = 5;
    EXPECT_FALSE(transfer_->ALReadParameterExecute());
    EXPECT_TRUE(Said("Ping: No or uncompleted answer!"));
}

TEST_F(Transfer, BlockOutsideTheCodeFlashIsRefused) {
    Start("v242");
    // 0xFFC0 + 0x80 = 0x10040, so the block would end past 0xFFFF and the read is refused.
    transfer_->type.block.acp = 0xFFC0;
    transfer_->type.block.psize = 0x80;
    EXPECT_FALSE(transfer_->ReadParameters(ParameterGroup::All));
    EXPECT_TRUE(Said("Lese Code: Illegal call! Check addresses!"));
}

TEST(WriteSelections, SendersChooseTheGroups) {
    // The values match the write selections used with the masks in the state test: 1 without
    // calibration, 15 with calibration, 8 for the table, 4 for the flow calibration and 2 for the
    // current outputs.
    EXPECT_EQ(WriteSelectionFor(WriteSender::Plain, false), 1);
    EXPECT_EQ(WriteSelectionFor(WriteSender::Plain, true), 15);
    EXPECT_EQ(WriteSelectionFor(WriteSender::BTSetCalTab, true), 8);
    EXPECT_EQ(WriteSelectionFor(WriteSender::BTSetCalFlow, false), 4);
    EXPECT_EQ(WriteSelectionFor(WriteSender::BTSetCalCurrT, false), 2);
}

} // namespace
} // namespace flow::test
