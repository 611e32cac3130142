#pragma once

// The bank's page for the user, shown as it came: it is outside input, so it runs nothing, fetches nothing and opens
// no link, not even a file of this workstation.

#include <QTextBrowser>

namespace enrolreply {

class HelpView : public QTextBrowser {
public:
    explicit HelpView(QWidget* parent = nullptr);

    /// HTML in cp1251.
    void showPage(const std::string& cp1251Html);

    [[nodiscard]] QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace enrolreply
