#pragma once

// Moves rows between a list control and a document. Each parameter of the list describes a column as
// "name,width,title"; the name is that of a control and of a key. Results are 1, or 0 for a null argument.

#include "kernel/data/binding/export.h"
#include "view/form.h"

namespace wxf {

struct ListColumn {
    std::string name;
    char type = 's';  ///< 'd' a date, 'm' an amount, 'n' a number; anything else is a text
    int width = 8;
    std::string title;
};

/// Reads the parameters "name,m15,title"; all but the name may be left out.
[[nodiscard]] std::vector<ListColumn> listColumns(const std::vector<std::string>& params);

// Between the list's current row and the controls that its columns name.
EXPORTED int addListFields(WXObject* list);
EXPORTED int updateListFields(WXObject* list);
EXPORTED int deleteListFields(WXObject* list);
EXPORTED int getListFields(WXObject* list);

// All rows in one record, under the keys A, B, then A1, B1, and so on.
EXPORTED int loadListFields(WXObject* list, core::SimpleRecord* record);
EXPORTED int saveListFields(WXObject* list, core::SimpleRecord* record);

// One record for each row. Saving refuses a section that an open page shows.
EXPORTED int loadListRecords(WXObject* list, core::SimpleSection* section);
EXPORTED int saveListRecords(WXObject* list, core::SimpleSection* section);

}  // namespace wxf
