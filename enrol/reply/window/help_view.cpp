#include "enrol/reply/window/help_view.h"

#include "platform/ui/text.h"

namespace enrolreply {

HelpView::HelpView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

void HelpView::showPage(const std::string& cp1251Html)
{
    setHtml(ui::toQString(WinText::fromBytes(cp1251Html)));
}

QVariant HelpView::loadResource(int /*type*/, const QUrl& /*name*/)
{
    return {};
}

}  // namespace enrolreply
