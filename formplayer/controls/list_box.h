#pragma once

#include "formplayer/controls/decorations.h"
#include "formplayer/controls/list_rows.h"

namespace contracts {
class TableBox;
}

namespace formdesk {

/// A small table, drawn by docdesk's grid. Without columns or without docdesk it is an empty panel.
class CListBox : public CPanel {
public:
    CListBox(const Component& component, QWidget& parent);
    ~CListBox() override;

    bool holdsData() const override { return true; }
    void attach(wxf::WXObject& description) override;
    QList<QWidget*> tabStops() override;

    /// The first character says what to do with the row that follows: '+' add, '*' replace, '-' remove, '#' clear.
    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;

private:
    void noteSelection();

    std::optional<ListRows> rows_;
    contracts::TableBox* box_ = nullptr;
    core::Position selected_ = core::kNoPosition;
};

}  // namespace formdesk
