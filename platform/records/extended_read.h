#pragma once

// The descriptor of an extended read: which records to accept and what to return of each.
//
// Terms are joined by their connectors, "and" binding closer than "or", so that A or B and C reads A or (B and C).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

class ExtendedRead {
public:
    /// Nothing when the descriptor is malformed.
    [[nodiscard]] static std::optional<ExtendedRead> parse(std::string_view descriptor);

    [[nodiscard]] bool accepts(std::string_view record) const;

    /// The extracted bytes of one record, without the reply's length and position.
    void extract(std::string_view record, std::string& reply) const;

    [[nodiscard]] int rejectLimit() const { return rejectLimit_; }
    [[nodiscard]] int wantedRecords() const { return wantedRecords_; }

private:
    enum class Connector : std::uint8_t { Last = 0, And = 1, Or = 2 };

    struct Term {
        int type = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
        int comparison = 0;
        Connector connector = Connector::Last;
        std::string ordered;  ///< The constant in ordered form.
        std::string raw;      ///< The constant as given: bytes and integers compare without a conversion.
    };
    struct Field {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    [[nodiscard]] bool holds(const Term& term, std::string_view record) const;

    int rejectLimit_ = 0;
    int wantedRecords_ = 0;
    std::vector<Term> terms_;
    std::vector<Field> fields_;
    mutable std::string scratch_;
};

}  // namespace records
