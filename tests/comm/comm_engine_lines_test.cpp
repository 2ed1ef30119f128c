// Modem-line behaviour of the engine, which pseudo-terminals cannot show,
// through a fake device.
#include "comm/TComm32.h"
#include "tests/comm/FakeSerialDevice.h"
#include "tests/comm/NotifyRecorder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>

using namespace std::chrono_literals;
using namespace platform;
using KestrumComm32::TComm32;

namespace {

class EngineOnFakeLine : public testing::Test {
protected:
    EngineOnFakeLine() : comm(line.opener())
    {
        recorder.attach(comm);
        comm.fSetTimerPeriod(WaitForever);  // the test ticks the timer itself
    }

    // Reports the mask from the read thread and waits until it was handled.
    void raiseAndWait(std::uint32_t mask, int expectedReport)
    {
        const int before = recorder.countWith(expectedReport);
        line.raise(mask);
        EXPECT_TRUE(testsupport::waitUntil([&] { return recorder.countWith(expectedReport) != before; }))
            << "the engine never reported the event";
    }

    // Ticks of the timer on which a ring was reported, counting from 1.
    std::vector<int> ringTicks(int ticks)
    {
        std::vector<int> rings;
        for (int tick = 1; tick <= ticks; ++tick) {
            const int before = recorder.countExactly(EV_RING);
            comm.fmsgCommTimer();
            if (recorder.countExactly(EV_RING) > before)
                rings.push_back(tick);
        }
        return rings;
    }

    FakeLine line;
    NotifyRecorder recorder;
    TComm32 comm;
};

}  // namespace

TEST_F(EngineOnFakeLine, CtsRiseKicksTheWriteThreadUnderRtsCtsFlow)
{
    comm.fSetFCtrl(TComm32::FlowRtsCts);
    comm.Open();
    const std::string bytes(600, 'c');
    ASSERT_EQ(comm.Write(bytes.data(), 600), 600);
    ASSERT_TRUE(line.waitWritten(256));

    // With CTS down a transmit-empty event does not release the next chunk.
    raiseAndWait(EV_TXEMPTY, EV_TXEMPTY);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(line.writtenSize(), 256u);

    // CTS rises: the read thread kicks the writer; bytes remain queued, so
    // transmit-empty is not reported.
    line.setStatus(MS_CTS_ON);
    raiseAndWait(EV_CTS, EV_CTS);
    EXPECT_TRUE(line.waitWritten(512));
    EXPECT_EQ(recorder.masks().back(), static_cast<int>(EV_CTS));
    EXPECT_TRUE(comm.fGetModemStatus() & MS_CTS_ON);

    raiseAndWait(EV_TXEMPTY, 0);
    EXPECT_TRUE(line.waitWritten(600));

    // With the send ring empty the CTS event carries transmit-empty too.
    raiseAndWait(EV_CTS, EV_CTS);
    EXPECT_EQ(recorder.masks().back(), static_cast<int>(EV_CTS | EV_TXEMPTY));
}

TEST_F(EngineOnFakeLine, RingWithoutCarrierIsReportedAtMostEverySixteenTicks)
{
    comm.Open();
    line.setStatus(MS_RING_ON);
    EXPECT_EQ(ringTicks(48), (std::vector<int>{16, 32, 48}));

    line.setStatus(MS_RING_ON | MS_RLSD_ON);
    comm.fmsgCommTimer();  // the carrier comes
    EXPECT_TRUE(ringTicks(40).empty());
}

TEST_F(EngineOnFakeLine, CarrierChangesAreReportedByTheTimerTick)
{
    comm.Open();
    line.setStatus(MS_RLSD_ON | MS_CTS_ON);
    comm.fmsgCommTimer();
    EXPECT_EQ(recorder.countExactly(EV_RLSD), 1);
    // The timer takes over only the carrier bit.
    EXPECT_EQ(comm.fGetModemStatus(), MS_RLSD_ON);

    comm.fmsgCommTimer();
    EXPECT_EQ(recorder.countExactly(EV_RLSD), 1);
    line.setStatus(0);
    comm.fmsgCommTimer();
    EXPECT_EQ(recorder.countExactly(EV_RLSD), 2);
    EXPECT_EQ(comm.fGetModemStatus(), 0u);
}

TEST_F(EngineOnFakeLine, CarrierEventOfTheReadThreadRestartsTheRingHoldOff)
{
    comm.Open();
    line.setStatus(MS_RING_ON);
    EXPECT_TRUE(ringTicks(15).empty());
    raiseAndWait(EV_RLSD, EV_RLSD);
    EXPECT_EQ(ringTicks(16), std::vector<int>{16});
}

TEST_F(EngineOnFakeLine, TimerSkipsTheRoundWhenTheLinesCannotBeRead)
{
    comm.Open();
    line.setStatus(MS_RING_ON | MS_RLSD_ON, /*fails=*/true);
    EXPECT_TRUE(ringTicks(40).empty());
    EXPECT_EQ(recorder.countExactly(EV_RLSD), 0);
    line.setStatus(MS_RING_ON);
    EXPECT_EQ(ringTicks(16), std::vector<int>{16});
}

TEST_F(EngineOnFakeLine, ModemStatusIsReadAtOpenAndClearedAtClose)
{
    line.setStatus(MS_DSR_ON | MS_CTS_ON);
    comm.Open();
    EXPECT_EQ(comm.fGetModemStatus(), MS_DSR_ON | MS_CTS_ON);
    line.setStatus(MS_CTS_ON);
    raiseAndWait(EV_DSR, EV_DSR);
    EXPECT_EQ(comm.fGetModemStatus(), MS_CTS_ON);
    comm.Close();
    EXPECT_EQ(comm.fGetModemStatus(), 0u);
}

TEST_F(EngineOnFakeLine, DtrChosenWhileClosedTakesEffectAtOpenAndCloseTakesTheFlagFromTheSettings)
{
    comm.fSetDTR(false);
    EXPECT_FALSE(comm.fGetDTR());  // closed
    comm.Open();
    EXPECT_EQ(line.settings.fDtrControl, DTR_CONTROL_DISABLE);
    EXPECT_EQ(line.settings.fRtsControl, RTS_CONTROL_ENABLE);
    EXPECT_FALSE(comm.fGetDTR());
    EXPECT_TRUE(comm.fGetRTS());

    comm.fSetDTR(true);  // open: through the line function
    EXPECT_EQ(line.escapes, std::vector<std::uint32_t>{SETDTR});
    EXPECT_TRUE(comm.fGetDTR());
    line.escapeFails = true;
    comm.fSetRTS(false);
    EXPECT_TRUE(comm.fGetRTS());  // a failed line function changes no flag
    line.escapeFails = false;

    comm.Close();
    comm.Open();  // Close took the DTR flag from the settings, which said off
    EXPECT_FALSE(comm.fGetDTR());
}

TEST_F(EngineOnFakeLine, LineFunctionsNeedAnOpenPort)
{
    EXPECT_FALSE(comm.EscapeCommFunction(SETRTS));
    comm.Open();
    EXPECT_TRUE(comm.EscapeCommFunction(CLRRTS));
    EXPECT_FALSE(comm.fGetRTS());
    EXPECT_TRUE(comm.EscapeCommFunction(99));  // unknown functions change no flag
    EXPECT_FALSE(comm.fGetRTS());
}

TEST_F(EngineOnFakeLine, CloseReportsAWriteThreadStuckInTheDriver)
{
    line.writesFlow.reset();
    comm.Open();
    comm.Write("stuck", 5);
    ASSERT_TRUE(line.writeEntered.wait(10000));
    try {
        comm.Close();
        FAIL() << "Close waited for a thread that cannot end";
    } catch (const KestrumComm32::EComm32Error& e) {
        EXPECT_EQ(e.ErrorCode, 14);
    }
    EXPECT_FALSE(comm.fGetActive());
    line.writesFlow.set();  // the thread ends; the engine's destructor joins it
}

TEST_F(EngineOnFakeLine, ATickWhoseCarrierReportClosedThePortReportsNothingMore)
{
    comm.Open();
    EXPECT_TRUE(ringTicks(15).empty());  // the ring hold-off has run out
    comm.fSetOnCommNotify([&, record = comm.fGetOnCommNotify()](void* sender, int mask) {
        record(sender, mask);
        if (mask == EV_RLSD)
            comm.Close();
    });
    line.setStatus(MS_RLSD_ON | MS_RING_ON);
    comm.fmsgCommTimer();
    EXPECT_FALSE(comm.fGetActive());
    EXPECT_EQ(recorder.countExactly(EV_RLSD), 1);
    EXPECT_EQ(recorder.countExactly(EV_RING), 0) << "no ring from a closed port";
}

TEST_F(EngineOnFakeLine, PurgingTheSendRingWhileTheWriteThreadTakesFromItSendsNothingStale)
{
    comm.Open();
    constexpr std::uint32_t blocks = 20000;
    for (std::uint32_t tag = 1; tag <= blocks; ++tag) {
        std::uint32_t block[16];
        std::fill(std::begin(block), std::end(block), tag);
        ASSERT_EQ(comm.Write(block, sizeof block), static_cast<long>(sizeof block));
        comm.PurgeWrite(false);
    }
    ASSERT_EQ(comm.Write("end!", 4), 4);
    ASSERT_TRUE(line.waitFor([&] { return line.written.size() % 4 == 0 && line.written.ends_with("end!"); }));

    std::lock_guard lock(line.mutex);
    ASSERT_EQ(line.written.size() % 4, 0u);
    std::uint32_t last = 0;
    for (std::size_t at = 0; at + 4 < line.written.size(); at += 4) {
        std::uint32_t tag;
        std::memcpy(&tag, line.written.data() + at, 4);
        ASSERT_GE(tag, last) << "bytes of an earlier block went out again at " << at;
        ASSERT_LE(tag, blocks);
        last = tag;
    }
}
