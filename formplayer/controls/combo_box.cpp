#include "formplayer/controls/combo_box.h"

#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "view/session.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleOptionComboBox>

namespace formdesk {

CComboBox::CComboBox(const Component& component, QWidget& parent) : DataWrapper(component, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    if (const int visible = design["DropDownCount"].number(); visible > 0)
        setMaxVisibleItems(visible);
    setEntries(designedLines());

    const bool chosen = design["ItemIndex"].as<std::int64_t>() && design["ItemIndex"].number() >= 0;
    showName(chosen ? itemText(design["ItemIndex"].number()) : shownText("Text"));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (std::exchange(shown_, itemText(index)) != itemText(index))
            onChange();
        onClick();
    });
}

ComboLines CComboBox::designedLines()
{
    if (const std::string file = dosText("InitListFile"); !file.empty()) {
        if (std::optional<ComboLines> lines = fileList(file))
            return std::move(*lines);
        QMessageBox box(QMessageBox::Critical, "Ошибка", "Невозможно открыть файл " + ui::toQString(file),
                        QMessageBox::Ok | QMessageBox::Cancel, ui::dialogParent());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return {};
    }

    ComboLines lines = design["Collection"].column("Name");
    const std::vector<WinText> values = design["Collection"].column("Value");
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] += "="_win + values[i];
    return lines.empty() ? design["Items.Strings"].lines() : lines;
}

std::optional<ComboLines> CComboBox::liveLines()
{
    if (!object)
        return std::nullopt;
    if (const std::string command = dosText("LoadListEvent"); !command.empty()) {
        if (wxf::isCommandRunning())
            return std::nullopt;
        ComboLines lines;
        wxf::wxfLoadList(*object, command, lines);
        return lines;
    }
    if (object->params.empty())
        return std::nullopt;
    const wxf::WXF* form = wxf::getWXF();
    return form ? settingsList(object->params, form->currentDialog ? form->currentDialog->record : nullptr)
                : ComboLines();
}

void CComboBox::setEntries(const ComboLines& lines)
{
    clear();
    QHash<QString, QString> firstValues;
    for (const WinText& each : lines) {
        const QString line = ui::toQString(each);
        const QString name = line.section('=', 0, 0);
        if (!firstValues.contains(name))
            firstValues.insert(name, line.mid(line.indexOf('=') + 1));  // a bare name is its own value
        addItem(name, firstValues[name]);
    }
    showName(shown_);
}

void CComboBox::showName(const QString& name)
{
    shown_ = name;
    setCurrentIndex(findText(shown_));
    update();
}

void CComboBox::setView(const WinText& text, wxf::ViewText /*meaning*/)
{
    if (const std::optional<ComboLines> lines = liveLines(); lines && !lines->empty())
        setEntries(*lines);
    const QString value = ui::toQString(text);
    const int index = findData(value);
    showName(index < 0 ? value : itemText(index));
}

WinText CComboBox::getView(wxf::ListRow /*row*/)
{
    const int index = findText(shown_);
    return ui::toWin(index < 0 ? shown_ : itemData(index).toString());
}

void CComboBox::refreshList()
{
    if (const std::optional<ComboLines> lines = liveLines())
        setEntries(*lines);
}

void CComboBox::showPopup()
{
    refreshList();
    QComboBox::showPopup();
}

void CComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    option->currentText = shown_;
}

void CComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() >= Qt::Key_Left && event->key() <= Qt::Key_Down)
        QComboBox::keyPressEvent(event);
    else
        event->ignore();
}

// Scrolling a long form must not change the payer's account on the way.
void CComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

}  // namespace formdesk
