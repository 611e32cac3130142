#pragma once

// The help page that the window shows above each page, by page and wizard mode.

#include "enrol/wizard/page.h"

#include <QString>

namespace enrolwizard {

enum class PageKind { Introduction, Details, Accounts, Summary, Keys, Sending, Printing, Choice };

/// "step51.html" and the like; empty for a page that the mode never shows.
[[nodiscard]] QString helpPageName(PageKind page, WizardMode mode);

/// A page whose help is that of its kind in the current mode.
template <PageKind kind>
class KindPage : public TfrParent {
public:
    [[nodiscard]] QString helpPage() const override { return helpPageName(kind, mode()); }
};

/// The page of the help window that the keys page opens.
[[nodiscard]] QString keysHelpPageName();

/// Where the help pages are: the window's help pane and the help window look them up by name here.
[[nodiscard]] QString helpFolder();

}  // namespace enrolwizard
