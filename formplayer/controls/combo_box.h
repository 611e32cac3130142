#pragma once

#include "formplayer/controls/combo_lists.h"
#include "formplayer/controls/form_control.h"

#include <QComboBox>

namespace formdesk {

/// Shows names and stands for their values. The user can only choose, but a stored value that is not in the list is
/// shown, and given back, as it is.
class CComboBox : public DataWrapper<QComboBox> {
public:
    CComboBox(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;
    void showPopup() override;

    /// Asks the script or the settings again. While the script is busy with a command, the entries stay.
    void refreshList();

private:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    [[nodiscard]] ComboLines designedLines();

    /// From the script or the settings; nothing when the design names neither or the script is busy.
    [[nodiscard]] std::optional<ComboLines> liveLines();
    void setEntries(const ComboLines& lines);
    void showName(const QString& name);

    QString shown_;
};

}  // namespace formdesk
