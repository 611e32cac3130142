#pragma once

#include "contracts/document_lists.h"
#include "tests/support/qt/windows.h"
#include "tests/support/screens/recording_shell.h"
#include "tests/support/signing/signing_user.h"

#include <gmock/gmock.h>

namespace queuedesk {

using account::QueueBase;
using contracts::Command;
using testing::ElementsAre;
using testing::IsEmpty;

/// The five screens over the real lists and the real RSA module.
class Screens : public testing::Test, protected test::SigningUser {
protected:
    static constexpr int kAnySignatureType = 2;

    Screens();
    ~Screens() override;

    /// Starts the screens afresh, as the next run of the program would.
    void restart();

    /// Starts them if need be.
    void select(const std::string& entry);
    void leave();
    void send(Command code, const std::string& text = {});

    /// The list of the selected entry.
    static contracts::DocumentList& list();

    /// One field of the rows that it shows.
    static test::Texts shown(std::string_view column = "COMMENT");
    void markAll();

    /// Drags the focused row.
    void dropOn(const std::string& entry);

    void queueWithStatus(int type, int status, std::string_view comment);

    /// An unread answer as the session leaves it; the second one is decoded too.
    void receiveAnswer(const std::string& name, std::string_view bytes);
    void receiveDecoded(const std::string& name, int type, std::string_view comment = {});

    /// Types the password into the key prompt, which must propose that signer.
    static test::ModalScript::Step signer(const QString& expected);

    std::optional<test::RecordingShell> shell;

private:
    std::optional<contracts::ModuleEntry> selected_;
};

}  // namespace queuedesk
