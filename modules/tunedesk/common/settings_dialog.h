#pragma once

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <string_view>

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tunedesk {

/// A dialog that ends with "Сохранить" or "Отменить". It stays open while saving fails.
class SettingsDialog : public QDialog {
public:
    SettingsDialog(std::string_view title, bool maySave);

    /// Once for a dialog.
    int exec() override;
    void accept() override;

protected:
    /// What lies above the two buttons.
    [[nodiscard]] QVBoxLayout& body() { return *body_; }

    /// Shows its own failure.
    [[nodiscard]] virtual bool save() = 0;

private:
    QVBoxLayout* body_;
    bool maySave_;
};

// Buttons that Enter does not press.
[[nodiscard]] QPushButton* makeButton(const QString& caption, std::function<void()> action);
[[nodiscard]] QPushButton* makeIconButton(std::string_view icon, const QString& hint, std::function<void()> action);

// The widgets side by side, or one below another. A null stands for free space.
[[nodiscard]] QBoxLayout* row(std::initializer_list<QWidget*> widgets);
[[nodiscard]] QBoxLayout* column(std::initializer_list<QWidget*> widgets);

}  // namespace tunedesk
