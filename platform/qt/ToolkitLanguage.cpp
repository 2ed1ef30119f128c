/*
 * Sets the default QLocale to Chinese in the chosen script and region, then swaps in the matching
 * qtbase translation from Qt's translations folder.
 */
#include "platform/qt/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installToolkitLanguage(bool traditionalChinese)
{
    QLocale::setDefault(traditionalChinese ? QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                                           : QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    // One static translator is removed before it is reloaded, so repeated calls replace the
    // language instead of stacking translators.
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    const QString name = traditionalChinese ? "qtbase_zh_TW" : "qtbase_zh_CN";
    return translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}

}  // namespace platform
