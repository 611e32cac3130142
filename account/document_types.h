#pragma once

// The user's registry of document types, qtype.dat. Without a registry every type is unknown.
//
// Unless `exact` is set, a type that has no record of its own is answered for by the record whose BACK names it: the
// request to which it is the answer. Getters without that argument always fall back so.

#include "account/queue_row.h"

#include <string>
#include <string_view>

namespace core {
class SimpleRecord;
class SimpleSection;
}  // namespace core

namespace account {

/// "No such type" and "no such index".
inline constexpr int kNoType = -1;

bool openInfo();
void closeInfo();

/// The section QTYPE, and its records by index; null when there is none.
[[nodiscard]] core::SimpleSection* getInfo();
[[nodiscard]] core::SimpleRecord* getInfoByNum(int index);

[[nodiscard]] int getTypeByID(int index);
[[nodiscard]] int getIDByType(int type, bool exact);

/// The index of the record whose BACK is the type.
[[nodiscard]] int isAnswer(int type);

[[nodiscard]] int getTypeByName(std::string_view name);

/// The n-th type, from 0, that the menu offers for creation.
[[nodiscard]] int task2stat(int n, int menu);

/// TNAME, or "Unknown".
[[nodiscard]] std::string getNameByType(int type);

/// The caption of the type's documents.
[[nodiscard]] std::string getQueryName(int type);

/// The status of a new row; an unknown type needs any one signature.
[[nodiscard]] QueueStatus getStatusByType(int type);

// Empty when the type is unknown or has none.
[[nodiscard]] std::string getViewByType(int type, bool exact);
[[nodiscard]] std::string getDLLByType(int type, bool exact);
[[nodiscard]] std::string getPrintByType(int type);
[[nodiscard]] std::string getStepByType(int type);

// -1 for an unknown type.
[[nodiscard]] int getPIFbyType(int type);
[[nodiscard]] int getPIFFlag(int type);
[[nodiscard]] int getACPTFlag(int type);

// 0 for an unknown type.
[[nodiscard]] int getProcByType(int type);
[[nodiscard]] int getAREF(int type);
[[nodiscard]] int getAFLAG(int type);

}  // namespace account
