# Four precompiled headers, built once and shared: with or without Qt, with or without GoogleTest.

set(standard_headers <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <utility> <variant> <vector>)
set(qt_headers <QApplication> <QBoxLayout> <QComboBox> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QPainter>
    <QPushButton> <QTimer>)
set(test_headers <gmock/gmock.h> <gtest/gtest.h>)

file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/empty.cpp" CONTENT "// For targets that have no source of their own.\n")

function(_desk_precompile name)
    add_library(${name} OBJECT EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/empty.cpp")
    target_precompile_headers(${name} PRIVATE ${standard_headers} ${ARGN})
endfunction()

_desk_precompile(pch)
_desk_precompile(pch_test ${test_headers})
_desk_precompile(pch_qt ${qt_headers})
_desk_precompile(pch_qt_test ${qt_headers} ${test_headers})
target_link_libraries(pch_qt PRIVATE Qt6::Widgets)
target_link_libraries(pch_qt_test PRIVATE Qt6::Widgets)
target_link_libraries(pch_test PRIVATE GTest::gmock)
target_link_libraries(pch_qt_test PRIVATE GTest::gmock)
