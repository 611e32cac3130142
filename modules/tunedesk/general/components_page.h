#pragma once

class QWidget;

namespace tunedesk {

class Components;

/// Two lists, between which the user moves the components.
[[nodiscard]] QWidget* makeComponentsPage(Components& components);

}  // namespace tunedesk
