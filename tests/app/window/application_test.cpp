/*
 * Feeds ShowException one thrown value of each kind and checks the dialog texts in order: an
 * Exception's GBK or Big5 text comes back as the original text, a std::runtime_error gives its
 * message, and a thrown int gives an empty text.
 */
#include "platform/text/Exception.h"
#include "platform/text/TextCodec.h"
#include "platform/qt/Application.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::exception_ptr raised(auto error)
{
    try {
        throw error;
    } catch (...) {
        return std::current_exception();
    }
}

TEST(ApplicationTest, EscapedExceptionsAreShownWithTheirMessage)
{
    ScriptedDialogs dialogs;
    platform::Application::ShowException(raised(Exception(platform::gbk("打开串口时发生错误"))));
    platform::Application::ShowException(
        raised(Exception(platform::utf8ToCodePage("不能打開埠", platform::CodePageBig5), platform::CodePageBig5)));
    platform::Application::ShowException(raised(std::runtime_error("plain")));
    platform::Application::ShowException(raised(42));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"打开串口时发生错误", "不能打開埠", "plain", ""}));
}

}  // namespace
