#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class DataContainer;
}

namespace docdesk {

/// What a running form sees: the caller's values, beneath those that the form has set itself, and its row counters.
/// A copy remembers them all as they are.
class FormValues {
public:
    explicit FormValues(const core::DataContainer& given) : given_(&given) {}

    [[nodiscard]] std::string get(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const;
    void set(const std::string& name, std::string text) { own_[name] = std::move(text); }
    [[nodiscard]] std::vector<std::string> ownNames() const;

    [[nodiscard]] int row(const std::string& counter) const;
    void setRow(const std::string& counter, int row) { rows_[counter] = row; }

    /// "&P" is the name that P holds, and "SUM#i" is "SUM" in row 0 of the counter i, "SUM1" in row 1.
    [[nodiscard]] std::string expandName(std::string_view name) const;

    /// Replaces every "@NAME@" and "@NAME(width,picture)@".
    [[nodiscard]] std::string expand(std::string_view text) const;

private:
    [[nodiscard]] std::string expandName(std::string_view name, int& stepsLeft) const;
    [[nodiscard]] std::string valueOf(std::string_view reference) const;

    const core::DataContainer* given_;
    std::map<std::string, std::string> own_;
    std::map<std::string, int> rows_;
};

}  // namespace docdesk
