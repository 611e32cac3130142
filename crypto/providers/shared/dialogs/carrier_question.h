#pragma once

// The question before a new carrier replaces the one that a path already holds: the keys there may be a signature's
// that the bank has registered, so the question names them, and Enter answers "Нет".

#include <string>
#include <string_view>
#include <vector>

namespace providers {

/// "По указанному пути '%s' уже имееются файлы ключевого носителя, удалить их ?" (the system's spelling) with the
/// path as shown, and below it whose keys are there (cp866): signatures or certificates. True only for "Да".
[[nodiscard]] bool replaceCarrierConfirmed(std::string_view shownPath, const std::vector<std::string>& owners);

/// Who the keys at a carrier path belong to, a line each: the signatures of the user's key section whose KeyPath
/// leads there, then the certificates found beside the keys; failing both, the names the keys were made under.
[[nodiscard]] std::vector<std::string> carrierOwners(std::string_view carrierPath, std::string_view keySection);

}  // namespace providers
