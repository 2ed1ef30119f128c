/*
 * Loads the chosen Chinese qtbase translation from Qt's translations folder in place of one a
 * previous call installed; the locale is left alone.
 */
#include "platform/qt/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installToolkitTranslation(bool traditionalChinese)
{
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    const QString name = traditionalChinese ? "qtbase_zh_TW" : "qtbase_zh_CN";
    return translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}

}  // namespace platform
