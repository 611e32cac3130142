#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace tunedesk {

class PayerBook;
struct PayerList;

inline constexpr int kAccountLength = 20;

/// One list of the current payer, with a field and two buttons that add to it and delete from it.
class ValueList : public QWidget {
public:
    ValueList(PayerBook& book, const PayerList& list, int length, const QString& addCaption,
              const QString& deleteCaption);

    void showValues(const std::vector<std::string>& values);

    [[nodiscard]] QListWidget& items() { return *items_; }
    [[nodiscard]] QLineEdit& input() { return *input_; }

    /// Asked before a value is added.
    std::function<bool(const std::string& value)> admits = [](const std::string&) { return true; };
    std::function<void(const std::string& value)> added = [](const std::string&) {};

private:
    void addTyped();
    void deleteSelected();

    PayerBook& book_;
    const PayerList& list_;
    QListWidget* items_;
    QLineEdit* input_;
};

/// Lets the user keep the payer's numbers, and take one of them into the field.
void chooseNumber(PayerBook& book, const PayerList& list, QLineEdit& field, const QString& caption);

}  // namespace tunedesk
