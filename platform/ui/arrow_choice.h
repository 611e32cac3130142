#pragma once

class QWidget;

namespace ui {

/// Lets a list or a drop-down be moved through and chosen from, but not searched by typing, so that a stray key never
/// picks another entry. The arrows, Enter and Escape reach it, and so do Tab, F1 and the keys that open a drop-down
/// (F4, Space); every other key is dropped, also in the open drop-down. The filter lives as long as the list.
void chooseByArrowsOnly(QWidget& list);

}  // namespace ui
