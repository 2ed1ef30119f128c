// The settings dialog's texts in the three interface languages, and the
// traditional ones drawn as Chinese glyphs that fit their controls.
#include "comm/TZelCommDevice.h"
#include "comm/ui/TForm_ZelCommDevice_Settings.h"
#include "tests/comm/ui/CaptionRendering.h"
#include "tests/comm/ui/InterfaceLanguageScope.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Form = TForm_ZelCommDevice_Settings;

namespace {

// Holds one caption's expected text under each of the three interface languages.
struct CaptionRow {
    const char* english;
    const char* simplified;
    const char* traditional;
};

// Caption of the form, then its controls in the order captionsOf lists them.
const CaptionRow Rows[] = {
    {"COM port Setup", "端口设置", "序列埠設置"},
    {"Port", "端口选项", "埠選項"},
    {"Modem", "调制解调器选项", "數據機選項"},
    {"Buffer", "缓存容量", "緩存容量"},
    {"&About", "关于", "關於"},
    {"&Default", "默认", "默認"},
    {"&OK", "确定", "確定"},
    {"&Cancel", "取消", "取消"},
    {"COM port", "端口", "序 列 埠"},
    {"Baud", "波特率", "傳輸速率"},
    {"Parity", "奇偶校验", "奇偶校驗"},
    {"Byte Size", "数据位", "資料位元"},
    {"Stop Bits", "停止位", "停止位元"},
    {"Flow Control", "数据流控", "資料流控"},
    {"Auto Answer", "自动应答", "自動回應"},
    {"Input Buf.", "输入缓存", "輸入緩存"},
    {"Output Buf.", "输出缓存", "輸出緩存"},
    {"No parity", "No parity (无)", "No parity (無)"},
    {"Odd", "Odd (奇)", "Odd (奇)"},
    {"Even", "Even (偶)", "Even (偶)"},
    {"Mark", "Mark (标记)", "Mark (標記)"},
    {"Space Parity", "Space (空格)", "Space (空白)"},
    {"None", "None (无)", "None (無)"},
    {"RTS/CTS", "RTS/CTS (硬件)", "RTS/CTS (硬體)"},
    {"Xon/Xoff", "Xon/Xoff (软件)", "Xon/Xoff (軟體)"},
    {"RTS/CTS & Xon/Xoff", "RTS/CTS & Xon/Xoff (硬&软)", "RTS/CTS & Xon/Xoff (硬&軟)"},
};

// Collects texts in the order Rows follows: the title, three group boxes, four buttons and nine
// labels, then every parity item and every flow item. If either list changes length, every later
// row shifts.
std::vector<QString> captionsOf(const Form& form)
{
    std::vector<QString> texts = {form.windowTitle(),    form.GboxBase->title(), form.GBoxModem->title(),
                                  form.GBoxBuffer->title(), form.BnAbout->text(), form.BnDefault->text(),
                                  form.BnOK->text(),        form.BnCancel->text(), form.lbPort->text(),
                                  form.lbBaud->text(),      form.lbCheck->text(),  form.lbBits->text(),
                                  form.lbStops->text(),     form.lbFlow->text(),   form.lbAAns->text(),
                                  form.lbInbs->text(),      form.lbOutbs->text()};
    for (int i = 0; i < form.CbParity->count(); ++i)
        texts.push_back(form.CbParity->itemText(i));
    for (int i = 0; i < form.CbFlow->count(); ++i)
        texts.push_back(form.CbFlow->itemText(i));
    return texts;
}

}  // namespace

TEST(SettingsDialogCaptions, EveryCaptionIsInTheInterfaceLanguage)
{
    // Types 0 and 7 expect the English column. Type 3 expects traditional text with Big5
    // conversion on or off.
    const struct {
        int langType;
        bool big5;
        // Points to a member of CaptionRow, choosing which column a case compares against.
        const char* CaptionRow::*column;
    } languages[] = {
        {1, true, &CaptionRow::english},      {0, true, &CaptionRow::english},
        {7, true, &CaptionRow::english},      {2, true, &CaptionRow::simplified},
        {3, true, &CaptionRow::traditional},  {3, false, &CaptionRow::traditional},
    };
    TZelCommDevice device;
    for (const auto& language : languages) {
        SCOPED_TRACE(testing::Message() << "language " << language.langType << ", Big5 " << language.big5);
        InterfaceLanguageScope scope(TKestrumFuncs::TLangType(language.langType), language.big5);
        const Form form(nullptr, false, &device);
        const std::vector<QString> shown = captionsOf(form);
        // Checked first so the index loop cannot run past the end of Rows.
        ASSERT_EQ(shown.size(), std::size(Rows));
        // Button texts are compared with their & marks, so the English rows keep "&About" and the
        // like.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].toStdString(), Rows[i].*language.column);
    }
}

// The traditional captions are the ones a face can lack; the English ones
// are the widest.
TEST(SettingsDialogCaptions, CaptionsAreDrawnAsGlyphsAndFitTheirControls)
{
    const struct {
        int langType;
        const char* screenshot;
    } languages[] = {{3, "settings-dialog-traditional.png"},
                     {2, "settings-dialog-simplified.png"},
                     {1, "settings-dialog-english.png"}};
    TZelCommDevice device;
    for (const auto& language : languages) {
        SCOPED_TRACE(language.screenshot);
        InterfaceLanguageScope scope(TKestrumFuncs::TLangType(language.langType));
        Form form(nullptr, false, &device);
        // Showing the form lets its layout set the widths that captionOf reads, before the
        // screenshot is saved.
        form.show();
        saveScreenshot(form, language.screenshot);

        // Collects nine labels, three group boxes and four buttons, each measured against the
        // width its own kind allows.
        std::vector<CaptionedWidget> widgets;
        for (QLabel* label : {form.lbPort, form.lbBaud, form.lbCheck, form.lbBits, form.lbStops, form.lbFlow,
                              form.lbAAns, form.lbInbs, form.lbOutbs})
            widgets.push_back(captionOf(*label));
        for (QGroupBox* box : {form.GboxBase, form.GBoxModem, form.GBoxBuffer})
            widgets.push_back(captionOf(*box));
        for (QPushButton* button : {form.BnOK, form.BnCancel, form.BnAbout, form.BnDefault})
            widgets.push_back(captionOf(*button));
        for (const CaptionedWidget& widget : widgets) {
            SCOPED_TRACE(widget.text.toStdString());
            // ASCII characters pass the glyph check untouched, so for English this mainly checks
            // the widths.
            expectDrawnAsGlyphs(widget);
            expectNotClipped(widget);
        }
    }
}
