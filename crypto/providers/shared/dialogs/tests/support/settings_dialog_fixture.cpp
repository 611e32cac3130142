#include "crypto/providers/shared/dialogs/tests/support/settings_dialog_fixture.h"

#include "platform/os/encoding.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace test {

void selectSignature(QWidget& dialog, int row)
{
    auto* list = dialog.findChild<QTreeWidget*>("lv");
    list->setCurrentItem(list->topLevelItem(row));
}

QString fieldOf(QWidget& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(name)->text();
}

Texts recordsOf(const core::SimpleTask& settings, std::string_view section,
                std::initializer_list<std::string_view> keys)
{
    Texts records;
    for (const core::SimpleRecord& record : settings.section(section)) {
        if (record.empty())
            continue;
        std::string values;
        std::string_view separator;
        for (const std::string_view key : keys) {
            values += std::string(separator) + record.asString(key);
            separator = "|";
        }
        records.push_back(platform::toUtf8(values));
    }
    return records;
}

}  // namespace test
