#pragma once

// Printing as the rest of docdesk calls it. contracts/document_lists.h says what each function does.

#include "kernel/data/binding/export.h"

#include <functional>
#include <string_view>

namespace core {
class DataContainer;
}

EXPORTED bool _START_GENERATE(std::function<void()> onCancel);
EXPORTED bool _STOP_GENERATE();
EXPORTED bool _GENERATE_FORM(std::string_view formFile, core::DataContainer* values, std::string_view textFile);
EXPORTED bool _ADD_GEN_FILE(std::string_view path);
EXPORTED bool _APPEND_GEN_TEXT(std::string_view path);
EXPORTED bool _PRINT_FILE_FORM(std::string_view path);
EXPORTED bool _PRINT_TITLED_FILE(std::string_view path, std::string_view title);
EXPORTED void _systemViewFile(std::string_view path);
