#pragma once

#include <string>
#include <string_view>

namespace acceptdesk {

// The keys that name the signers in every record of the unwrapped document.
inline constexpr char kFirstSignerKey[] = "SIGN1";
inline constexpr char kSecondSignerKey[] = "SIGN2";

/// A request's document, unwrapped into a file of the user folder for as long as this object lives.
class TAcceptRequest {
public:
    /// The quick view shows these numbers.
    enum class Error { None = 0, NoRequest = 2, NotWritten = 3, NoDocument = 4, BadDocument = 6 };

    TAcceptRequest(std::string_view requestPath, int type);
    ~TAcceptRequest();
    TAcceptRequest(const TAcceptRequest&) = delete;
    TAcceptRequest& operator=(const TAcceptRequest&) = delete;

    explicit operator bool() const { return error_ == Error::None; }
    [[nodiscard]] Error error() const { return error_; }

    /// The user has been told that the file is no request at all.
    [[nodiscard]] bool wasReported() const { return reported_; }

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    Error extract(std::string_view requestPath, const std::string& typeName);

    std::string path_;
    bool reported_ = false;
    Error error_;
};

}  // namespace acceptdesk
