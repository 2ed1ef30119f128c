// The about box: its texts in the interface language, the system it runs
// on, and the settings dialog's About button as its only way in.
#include "base/system/TSysInfo.h"
#include "comm/TZelCommDevice.h"
#include "comm/ui/SettingsDialog.h"
#include "comm/ui/TForm_ZELComm32_About.h"
#include "comm/ui/TForm_ZelCommDevice_Settings.h"
#include "platform/text/TextCodec.h"
#include "tests/comm/ui/CaptionRendering.h"
#include "tests/comm/ui/InterfaceLanguageScope.h"
#include "tests/support/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using About = TForm_ZELComm32_About;

namespace {

// Converts to UTF-8 so labels compare with the UTF-8 literals below.
std::string u8(const QString& text)
{
    return text.toStdString();
}

}  // namespace

TEST(AboutBox, TextsAreInTheInterfaceLanguage)
{
    const struct {
        int langType;
        const char *caption, *user, *organisation, *version, *ok;
    } languages[] = {
        {2, "关于 TZelCommDevice……", "用户:", "单位:", "版本: 1.3.3.5", "确定"},
        {3, "關於 TZelCommDevice……", "用戶:", "單位:", "版本: 1.3.3.5", "確定"},
        {1, "About TZelCommDevice...", "User:", "Orgn:", "Version: 1.3.3.5", "OK"},
    };
    // The form is destroyed before the scope at the end of each pass, so AppLang is restored
    // before the next language is set.
    for (const auto& language : languages) {
        SCOPED_TRACE(language.langType);
        // The rows pair type 2 with simplified, type 3 with traditional and type 1 with English
        // text.
        InterfaceLanguageScope scope(TKestrumFuncs::TLangType(language.langType));
        About about(nullptr, "TZelCommDevice");
        EXPECT_EQ(u8(about.windowTitle()), language.caption);
        EXPECT_EQ(u8(about.LabelCaption->text()), "TZelCommDevice");
        EXPECT_EQ(u8(about.LabelPmtUser->text()), language.user);
        EXPECT_EQ(u8(about.LabelPmtOrgn->text()), language.organisation);
        EXPECT_EQ(u8(about.LabelVersion->text()), language.version);
        EXPECT_EQ(u8(about.BnOK->text()), language.ok);
        EXPECT_EQ(about.LabelHomepage->toolTip(), about.LabelHomepage->text());
        EXPECT_TRUE(about.LabelEmail->toolTip().startsWith("mailto:" + about.LabelEmail->text()));
        EXPECT_EQ(about.LabelCaption->font().pixelSize(), 16);  // 12 points
    }
}

TEST(AboutBox, ShowsTheSystemWithABlankWhereNoServicePackIs)
{
    TKestrumFuncs::TSysInfo system;
    // Minor is padded to two digits and build to four, with a space on each side. For example, 5,
    // 1 and 2600 give " 5.01.2600 ".
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %u.%02u.%04u ", system.fGetMajorVersion(), system.fGetMinorVersion(),
                  system.fGetBuildNumber());
    // The system's strings are converted from GBK to UTF-8 to match the label's text.
    const std::string name = platform::gbkToUtf8(AnsiString(system.fGetOsName()));

    InterfaceLanguageScope english(1);
    About about(nullptr, "TZelCommDevice");
    EXPECT_EQ(u8(about.LabelOSVer->text()), name + numbers);  // this system has no service-pack text
    EXPECT_EQ(u8(about.LabelUser->text()), platform::gbkToUtf8(AnsiString(system.fGetRegisteredOwner())));
    EXPECT_EQ(u8(about.LabelUserOrg->text()),
              platform::gbkToUtf8(AnsiString(system.fGetRegisteredOrganization())));
    EXPECT_EQ(about.width(), 266);
    EXPECT_EQ(about.height(), 132);

    // The form is shown so the saved image is what the offscreen platform draws.
    about.show();
    saveScreenshot(about, "about-box-english.png");
}

TEST(AboutBox, OpensFromTheSettingsDialogsAboutButtonWithTheComponentsClassName)
{
    InterfaceLanguageScope simplified(2);
    // Each modal form that opens is handed the next queued script, in the order the scripts were
    // pushed, and modalRuns counts the runs.
    ScriptedDialogs dialogs;
    TZelCommDevice device;
    std::string aboutCaption;
    int aboutResult = -1;
    dialogs.modalScripts.push_back([&](platform::ModalForm& form) {
        auto& settings = static_cast<TForm_ZelCommDevice_Settings&>(form);
        EXPECT_EQ(dialogs.modalRuns, 1);
        // The click opens the about box modally from inside this script, which becomes the second
        // modal run.
        settings.BnAbout->click();
    });
    dialogs.modalScripts.push_back([&](platform::ModalForm& form) {
        auto* about = dynamic_cast<About*>(&form);
        ASSERT_NE(about, nullptr);
        aboutCaption = u8(about->windowTitle());
        about->BnOK->click();
        // The result is read inside the script, while the form still exists.
        aboutResult = about->ModalResult();
    });
    // The settings dialog is never confirmed, so SettingsDialog returns false.
    EXPECT_FALSE(SettingsDialog(&device, nullptr, false));
    EXPECT_EQ(dialogs.modalRuns, 2);
    EXPECT_EQ(aboutCaption, "关于 TZelCommDevice……");
    EXPECT_EQ(aboutResult, platform::mrOk);
}
