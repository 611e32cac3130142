#include "documents/quickview/quick_view.h"

#include "account/document_types.h"

#include "documents/grid/host.h"
#include "documents/lists/document_files.h"
#include "documents/quickview/colors.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/application.h"
#include "view/document_hooks.h"
#include "view/rights_check.h"

#include <QPainter>
#include <QScrollBar>

namespace docdesk {
namespace {

constexpr int kMargin = 4;

}  // namespace

TQuickView::TQuickView(QWidget& host) : QAbstractScrollArea(&host)
{
    fillHost(host, *this);
    setFocusPolicy(Qt::NoFocus);
    setFont(ui::monospacedFont());

    // A bar that came and went would change the width at which the lines wrap.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TQuickView::removeLines()
{
    text_.removeLines();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void TQuickView::reLoad(core::DTable& table, std::string_view folder, account::QueueBase base)
{
    removeLines();
    if (wxf::checkRights(wxf::Right::View, wxf::Refusal::Silent))
        addDocument(table, folder, base);
    drawView();
}

void TQuickView::addDocument(core::DTable& table, std::string_view folder, account::QueueBase base)
{
    const account::QueueRow row(table);
    const bool received = isReadFromDest(base);
    if (received && row.dest().empty())
        return AddLine("Документ не раскодирован"_dos);

    const auto path = readableFile(row, folder, base);
    if (!path)
        return AddLine("~4Документ не найден"_dos);

    // Only a registered type without a library of its own is the engine's to show.
    if (account::getIDByType(row.type(), received) == account::kNoType)
        return AddLine("Отсутствует информация о типе документа"_dos);
    auto* quickView = core::getFunction(wxf::servingLibrary(row.type(), received), wxf::kQuickView);
    if (!quickView)
        return AddLine("~4" + core::getDLLError());
    quickView(table, *path, received, linesPerPage() + 1, [this](std::string_view line) { AddLine(line); });
}

int TQuickView::linesPerPage() const
{
    return viewport()->height() / fontMetrics().height();
}

qreal TQuickView::characterWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(u'S');
}

void TQuickView::drawView()
{
    const int width = viewport()->width() - 2 * kMargin;
    text_.setWrapWidth(static_cast<int>(width / characterWidth()));

    verticalScrollBar()->setRange(0, std::max(static_cast<int>(text_.lines().size()) - linesPerPage(), 0));
    verticalScrollBar()->setPageStep(linesPerPage());
    horizontalScrollBar()->setRange(0, std::max(static_cast<int>(text_.widest() * characterWidth()) - width, 0));
    horizontalScrollBar()->setSingleStep(qRound(characterWidth()));
    horizontalScrollBar()->setPageStep(viewport()->width() / 2);
    viewport()->update();
}

void TQuickView::resizeEvent(QResizeEvent* /*event*/)
{
    drawView();
}

void TQuickView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), toQColor(_DOS_To_RGB(QuickViewText::kBackgroundColor)));
    painter.setPen(Qt::black);

    const int top = verticalScrollBar()->value();
    const int end = std::min(top + linesPerPage() + 1, static_cast<int>(text_.lines().size()));
    for (int index = top; index < end; ++index) {
        QPointF pen(kMargin - horizontalScrollBar()->value(),
                    1 + (index - top) * fontMetrics().height() + fontMetrics().ascent());
        for (const QuickViewText::Run& run : text_.lines()[index]) {
            if (run.color)
                painter.setPen(toQColor(_DOS_To_RGB(*run.color)));
            painter.drawText(pen, run.text);
            pen.rx() += characterWidth() * static_cast<qreal>(run.text.size());
        }
    }
}

}  // namespace docdesk
