#pragma once

// F1 asks for the help topic of the focused control, or of the nearest control around it that has one. In a window
// without topics, or one that has its own use for the key, it asks for nothing.

#include <functional>

class QWidget;

namespace ui {

/// No topic in particular: the table of contents.
inline constexpr int kHelpContents = 0;

/// The number is that of a topic in the installation's help file; 0 takes the control's topic away.
void setHelpTopic(QWidget& control, int topic);

/// Makes F1 work in all windows of the application, in place of the viewer set before.
void setHelpViewer(std::function<void(int topic)> viewer);

/// Does nothing in a program that has set no viewer.
void showHelp(int topic);

}  // namespace ui
