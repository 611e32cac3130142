#pragma once

// The steps behind the exports that other entries share, with names and passwords already in their stored form.

#include <string>

struct ZbrContext;

namespace ukt {

/// I_ZBRAddToEContext for a recipient found by stored name: 0 or 1.
[[nodiscard]] int addRecipient(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                               const std::string& password, const char* recipientPubDir, const std::string& recipient);

/// I_ZBRAddToDContext for a sender found by stored name: 0 or a code.
[[nodiscard]] int addSender(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                            const std::string& password, const char* senderPubDir, const std::string* sender);

/// Every record of pubkeys.ukt in a plain folder, each by its name as stored: 0, 107, 110, or the first failure.
[[nodiscard]] int addAllSenders(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                                const std::string& password, const char* keyDir);
[[nodiscard]] int addAllRecipients(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                                   const std::string& password);

}  // namespace ukt
