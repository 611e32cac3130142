#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QWidget;

namespace controls {
class TInputFormat;
}
namespace core {
class SimpleRecord;
}

namespace tunedesk {

/// The controls that edit the texts of one record. Each is named after its key, and is the caller's to place.
/// A value that the user has not changed is stored as it was read, even when its control cannot show all of it.
class Fields {
public:
    static constexpr int kAnyLength = 1024;

    // The fallback stands for an absent or empty key.
    [[nodiscard]] QLineEdit* line(std::string_view key, int length = kAnyLength, std::string_view fallback = {});
    [[nodiscard]] controls::TInputFormat* formatted(std::string_view key, std::string_view fallback = {});

    /// Shows several lines; stored, the text is one.
    [[nodiscard]] QWidget* memo(std::string_view key, int length = kAnyLength);

    void load(const core::SimpleRecord& record);
    void store(core::SimpleRecord& record) const;

    /// Shows the first complaint of a formatted field that the user has changed.
    [[nodiscard]] bool validate() const;

    /// As if the user had typed it.
    void setText(std::string_view key, const QString& text);

private:
    struct Field {
        std::string key;
        std::string fallback;
        QWidget* control;
        std::string loaded = {};
        QString shown = {};
    };

    void add(std::string_view key, std::string_view fallback, QWidget* control);

    std::vector<Field> fields_;
};

}  // namespace tunedesk
