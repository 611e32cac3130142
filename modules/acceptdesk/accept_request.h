#pragma once

#include "platform/os/file.h"

#include <optional>
#include <string>
#include <string_view>

namespace acceptdesk {

// The keys that name the signers in every record of the unwrapped document.
inline constexpr char kFirstSignerKey[] = "SIGN1";
inline constexpr char kSecondSignerKey[] = "SIGN2";

/// A request's document, unwrapped into a scratch file of the user folder for as long as this object lives. The
/// scratch is named as a draft, which no listing shows: one that a killed process leaves is removed by the sweep at
/// the next start (account/leftovers.h), which passes over it while a view of another workstation holds it open.
class TAcceptRequest {
public:
    /// The quick view shows these numbers.
    enum class Error { None = 0, NoRequest = 2, NotWritten = 3, NoDocument = 4, BadDocument = 6 };

    TAcceptRequest(std::string_view requestPath, int type);
    ~TAcceptRequest();
    TAcceptRequest(const TAcceptRequest&) = delete;
    TAcceptRequest& operator=(const TAcceptRequest&) = delete;

    /// Reads the request as the constructor does, and says the same, but writes no document out: path() is empty.
    [[nodiscard]] static TAcceptRequest checked(std::string_view requestPath, int type);

    explicit operator bool() const { return error_ == Error::None; }
    [[nodiscard]] Error error() const { return error_; }

    /// The user has been told that the file is no request at all.
    [[nodiscard]] bool wasReported() const { return reported_; }

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    TAcceptRequest(std::string_view requestPath, int type, bool writesOut);
    Error extract(std::string_view requestPath, const std::string& typeName, bool writesOut);
    Error writeOut(std::string_view text);
    void discard();

    std::string path_;
    std::optional<platform::File> scratch_;  ///< held open while the document is out, so that no sweep takes it
    bool reported_ = false;
    Error error_;
};

}  // namespace acceptdesk
