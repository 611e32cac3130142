#pragma once

#include "tests/support/user/user_folder.h"
#include "view/controls.h"
#include "view/session.h"
#include "view/views.h"

#include <gmock/gmock.h>

#include <map>

namespace wxf {

struct PlainControl : WXControl {
    std::string text;
    ViewText meaning = ViewText::Value;
    bool enabled = true;
    bool focused = false;
    std::string releaseCommand;

    // A control with parameters is a list.
    std::vector<std::string> rows;
    std::size_t row = 0;
};

/// A user folder, and a form player without windows: each page that is run takes the user's next turn.
class ViewFixture : public testing::Test, protected test::UserFolder {
protected:
    using Turn = std::function<void()>;

    ViewFixture();
    ~ViewFixture() override;

    /// Adds a page with data controls of those names, and its list of initial values.
    static WXDialog& addPage(WXF& form, const WXInit& init, const test::Texts& controls);

    /// PAYMENT, numbered by the counter DocNum, with the linked page EXTRA.
    static void buildPayment(WXF& form);

    static PlainControl& control(std::string_view name);

    /// The close box of the current window; true when the window went.
    bool closeWindow();

    /// Shows a payment, a new one for an empty name. A window that the turn leaves open fails the test.
    ShowResult showPayment(std::string_view fileName, Turn turn);

    /// Saves a new payment with a record for each sum.
    void createPayment(const test::Texts& sums);

    /// The file that the first row names. Saved again, a document takes a new name, which its row then names.
    [[nodiscard]] static std::string queuedFile();

    /// One key of each record of a section of a file in the send folder.
    [[nodiscard]] test::Texts stored(std::string_view fileName, std::string_view section, std::string_view key) const;

    void setCounter(int value) const;

    /// The pairs of share.ini, as "name=value".
    [[nodiscard]] test::Texts counters() const;

    /// Compiles DATA\<name>, in which ask(...) puts a question to `boxes`.
    void writeAskingScript(const std::string& name, const std::string& source) const;

    std::map<std::string, std::function<void(WXF&)>> forms{{"payment.sdm", buildPayment}};
    std::deque<Turn> turns;

    struct Window {
        bool closeRequested = false;
        bool closed = false;
    };
    std::deque<Window> windows;

private:
    std::unique_ptr<WXF> load(std::string_view fileName);
    int run();
};

}  // namespace wxf
