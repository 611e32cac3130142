// Says how the font setup of its environment answers a family:
//
//     font_probe FAMILY POINTS
//
// prints two lines, "asked FIXED FAMILY" for the family as it stands and "fixed FIXED FAMILY POINTS" for
// ui::fixedPitchFont(), where FIXED is 1 for a fixed pitch and 0 otherwise.

#include "platform/ui/fixed_font.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: font_probe FAMILY POINTS\n";
        return 2;
    }
    QTextStream out(stdout);
    const QFontInfo asked(QFont(arguments[1], arguments[2].toInt()));
    out << "asked " << int(asked.fixedPitch()) << ' ' << asked.family() << '\n';
    const QFontInfo fixed(ui::fixedPitchFont(arguments[1], arguments[2].toInt()));
    out << "fixed " << int(fixed.fixedPitch()) << ' ' << fixed.family() << ' ' << fixed.pointSize() << '\n';
    return 0;
}
