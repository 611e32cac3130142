/*
 * Reads the stamp of the queue's current row and shows the people behind its stages in a read-only
 * dialog. The stamp holds user numbers, which are looked up in a map built from the rights table.
 * That table is opened only once the stamp has proved readable; a blank or damaged stamp gives a
 * message instead. If the table does not open, no dialog appears.
 */
#include "shell/dialogs/document_info.h"

#include "account/queue_row.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "shell/dialogs/buttons.h"
#include "shell/login/user_rights.h"
#include "view/messages.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace shell {
namespace {

using account::Stage;
using Names = std::map<int, std::string>;

constexpr int kNobody = 0;
constexpr int kAlternativeTransport = 0x7000;

std::optional<Names> namesByNumber()
{
    ZBR_Rights rights = userRightsBase();
    if (!succeeded(rights.open()))
        return std::nullopt;

    // The two reserved numbers go in first, and emplace() keeps an existing entry, so no user row
    // can rename them. Among rows with the same number the first wins.
    Names names{{kNobody, ""}, {kAlternativeTransport, "альт.транспорт"_dos}};
    core::DTable& table = *rights.getBase();
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        if (const std::optional<Grant> grant = rights.getRight())
            names.emplace(grant->number, rights.name());
    }
    return names;
}

class TDocumentInfo : public QDialog {
public:
    TDocumentInfo(const account::CodeWords& stamp, const Names& names) : QDialog(ui::dialogParent())
    {
        constexpr std::pair<const char*, Stage> kRows[] = {{"Создал(а)", Stage::Created},
                                                           {"Изменил(а)", Stage::Changed},
                                                           {"Подписал(а)", Stage::Signed},
                                                           {"Отправил(а)", Stage::Sent}};
        setWindowTitle("Информация");
        auto* layout = new QFormLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        for (const auto& [label, stage] : kRows) {
            // A stage value is an index into the stamp. Number 0 is in the map and gives an empty
            // field, while a number that no row carries gives "неизвестный".
            const auto person = names.find(stamp[static_cast<std::size_t>(stage)]);
            auto* field = new QLineEdit(person == names.end() ? "неизвестный" : ui::toQString(person->second));
            field->setReadOnly(true);
            field->setMinimumWidth(200);
            layout->addRow(label, field);
        }

        auto* row = new QHBoxLayout;
        layout->addRow(row);
        row->addStretch();
        QPushButton* ok = addButton(*row, "ОК", [this] { accept(); });
        ok->setDefault(true);
        // The read-only fields can take the focus and come earlier in the tab order, so the button
        // asks for it.
        ok->setFocus();
    }
};

}  // namespace

void showDocumentInfo(core::DTable& queue)
{
    account::CodeWords stamp{};
    const account::CodeState state = account::getCodeLine(queue, stamp);
    if (state == account::CodeState::Blank)
        wxf::wxfShowMessage("Информации нет"_dos);
    else if (state == account::CodeState::Damaged)
        wxf::wxfShowMessage("Информация не достоверна"_dos);
    else if (const std::optional<Names> names = namesByNumber())
        TDocumentInfo(stamp, *names).exec();
}

}  // namespace shell
