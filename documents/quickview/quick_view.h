#pragma once

#include "account/queue_bases.h"
#include "documents/quickview/quick_view_text.h"

#include <QAbstractScrollArea>

namespace docdesk {

/// The pane under a list that shows a few lines about the focused document.
class TQuickView : public QAbstractScrollArea {
public:
    /// Joins the host's layout, which is made when there is none.
    explicit TQuickView(QWidget& host);

    void AddLine(std::string_view line) { text_.AddLine(line); }
    void removeLines();

    /// Shows the lines that were added.
    void drawView();

    /// Shows the document on which the table stands, through the library that serves its type.
    void reLoad(core::DTable& table, std::string_view folder, account::QueueBase base);

    [[nodiscard]] const QuickViewText& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addDocument(core::DTable& table, std::string_view folder, account::QueueBase base);
    [[nodiscard]] int linesPerPage() const;
    [[nodiscard]] qreal characterWidth() const;

    QuickViewText text_;
};

}  // namespace docdesk
