/*
 * Loads the font carried in the application's resources and makes each family it registers stand
 * in for Times New Roman; if the load fails, it only warns.
 */
#include "app/qt/carried_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace fonts {

void addCarriedFonts()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Regular.ttf"));
    if (id < 0) {
        qWarning("The window's font (Liberation Serif) could not be loaded");
        return;
    }
    for (const QString &family : QFontDatabase::applicationFontFamilies(id))
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), family);
}

} // namespace fonts
