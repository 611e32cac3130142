#pragma once

#include <QWidget>

namespace docdesk {

class UserMenu;

/// The floating window of a screen's quick buttons.
class TFormTool final : public QWidget {
public:
    /// Shows it where the user left it. Null when the menu has no buttons or the user has switched them off.
    static TFormTool* open(const UserMenu& menu, QWidget& mainWindow);

    /// Remembers the place and goes away; safe from within a button's own command.
    void dismiss();

private:
    TFormTool(const UserMenu& menu, QWidget& mainWindow);
};

}  // namespace docdesk
