#include "platform/ui/application.h"

#include "platform/ui/fixed_font.h"

#include "platform/ui/icons.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleOption>
#include <QTranslator>

namespace ui {
namespace {

const QString kProgramName = "frontdesk";

/// Fusion, with the program's own icons where Qt would draw its stock ones.
class DeskStyle : public QProxyStyle {
public:
    DeskStyle() : QProxyStyle("Fusion") {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        static constexpr std::pair<StandardPixmap, std::string_view> kOwn[] = {
            {SP_MessageBoxInformation, "info"},
            {SP_MessageBoxWarning, "warning"},
            {SP_MessageBoxCritical, "error"},
            {SP_MessageBoxQuestion, "question"},
            {SP_DirIcon, "folder"},
            {SP_FileIcon, "document"},
            {SP_FileDialogNewFolder, "folder-new"},
            {SP_FileDialogToParent, "up"},
            {SP_ArrowBack, "previous"},
            {SP_ArrowForward, "next"},
        };
        for (const auto& [stock, name] : kOwn) {
            if (stock == which)
                return icon(name);
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        if (hint == SH_DialogButtonLayout || hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_ComboBox_Popup)
            return 0;  // "OK" before "Отмена", no pictures on them, lists that drop down
        if (hint == SH_GroupBox_TextLabelVerticalAlignment)
            return Qt::AlignVCenter;
        return QProxyStyle::styleHint(hint, option, widget, result);
    }

    // A group's title sits on its frame line: document forms leave no room for one above it.

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control == CC_GroupBox)
            return QCommonStyle::subControlRect(control, option, part, widget);
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_GroupBox)
            QCommonStyle::drawComplexControl(control, option, painter, widget);
        else
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_FrameGroupBox)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(option->palette.window().color().darker(122));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->restore();
    }
};

// The icons and the banks' forms are drawn for a light background, whatever the desktop prefers.
QPalette lightPalette()
{
    const QColor ink(0x1E293B);
    const QColor faded(0x8792A2);
    QPalette palette(QColor(0xF1F4F8), QColor(0xF4F6F9));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, ink);
        palette.setColor(QPalette::Disabled, role, QColor(0x6B7686));
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::AlternateBase, QColor(0xF7F9FC));
    palette.setColor(QPalette::PlaceholderText, faded);
    palette.setColor(QPalette::Highlight, QColor(0x2F6FDB));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x1D4ED8));
    return palette;
}

void speakRussian()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(qApp);
    if (translator->load(russian, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

}  // namespace

void setUpApplication()
{
    if (dynamic_cast<DeskStyle*>(QApplication::style()))
        return;
    QApplication::setApplicationName(kProgramName);
    QApplication::setStyle(new DeskStyle);
    QApplication::setPalette(lightPalette());
    QApplication::setFont(QFont("Liberation Sans", 10));
    QApplication::setWindowIcon(icon("program"));
    speakRussian();
}

QString configFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + kProgramName;
    QDir().mkpath(folder);
    return folder;
}

QFont monospacedFont(int pointSize)
{
    return fixedPitchFont("DejaVu Sans Mono", pointSize);
}

}  // namespace ui
