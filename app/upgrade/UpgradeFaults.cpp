#include "app/upgrade/UpgradeFaults.h"

namespace FirmwareUpgrade {

namespace {

enum Status : std::uint8_t { kAccepted = 0, kTransmissionError = 1, kWriteError = 2 };

}  // namespace

Verdict UpgradeFaults::Judge(std::uint8_t status, bool addressMatches)
{
    switch (status) {
    case kAccepted: {
        // Even a mismatching address clears the error runs: the block got
        // through, only not where it was meant to go.
        transmissionErrors_ = 0;
        writeErrors_ = 0;
        if (addressMatches) {
            mismatches_ = 0;
            return afterCounting();
        }
        return countFault(mismatches_, "下载地址错误！");
    }
    case kTransmissionError:
        return countFault(transmissionErrors_, "发生错误1!\r\n数据传输出错!");
    case kWriteError:
        return countFault(writeErrors_, "发生错误2!\r\n写数据出错!");
    default:
        return {Verdict::Next::Fail, "发生其它错误!"};
    }
}

Verdict UpgradeFaults::countFault(unsigned& count, const char* message)
{
    if (++count >= faultsToFail_)
        return {Verdict::Next::Fail, message};
    return afterCounting();
}

Verdict UpgradeFaults::afterCounting() const
{
    return {AnyFault() ? Verdict::Next::SameBlock : Verdict::Next::NextBlock};
}

}  // namespace FirmwareUpgrade
